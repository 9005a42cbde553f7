/*
 * Sends calls to a local backend over HTTP without blocking the caller. Send queues a job and
 * hands back its reply object at once; a worker thread takes the job, posts it and delivers either
 * the answer or a failure text into that reply. A watchdog thread stops the client of a call that
 * passes its deadline. The queue, the slots and the stopping flag are shared between the threads
 * and guarded by one mutex.
 */
#include "backend/HttpTransport.h"

#include "server/HttpLibrary.h"


#include <charconv>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

#include "server/HttpFrontend.h"

namespace {
constexpr time_t kConnectSeconds = 3;
constexpr time_t kReadSeconds = 15;
}  // namespace

std::optional<HttpTransport::Address> HttpTransport::ParseUrl(const std::string& url, std::string& error) {
    constexpr std::string_view scheme = "http://";
    std::string_view rest = url;
    if (rest.substr(0, scheme.size()) != scheme) {
        error = "the backend address must start with http://";
        return std::nullopt;
    }
    rest.remove_prefix(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    // The last colon separates the port, so an IPv6 host keeps its own: "[::1]:8080" splits into
    // "[::1]" and "8080".
    auto colon = rest.rfind(':');
    if (colon == std::string_view::npos || colon == 0) {
        error = "the backend address needs a host and a port (http://127.0.0.1:PORT)";
        return std::nullopt;
    }
    Address address;
    address.host = std::string(rest.substr(0, colon));
    std::string_view portText = rest.substr(colon + 1);
    auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), address.port);
    // The end check refuses trailing characters, as in "8080x", and the error code covers an empty
    // port or one too large for an int.
    if (ec != std::errc() || end != portText.data() + portText.size() || address.port <= 0 || address.port > 65535) {
        error = "the backend port must be a number from 1 to 65535";
        return std::nullopt;
    }
    // The brackets belong to the URL form only; the loopback check and the client get the bare
    // address, "::1".
    if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']')
        address.host = address.host.substr(1, address.host.size() - 2);
    if (!server::HttpFrontend::IsLoopback(address.host)) {
        error = "the backend must be on a loopback address, not '" + address.host + "'";
        return std::nullopt;
    }
    return address;
}

HttpTransport::Limits HttpTransport::Limits::FromEnvironment() {
    Limits limits;
    const char* text = std::getenv("BRACKMOOR_TEST_CALL_DEADLINE_MS");
    if (!text || !*text) return limits;
    long milliseconds = 0;
    auto [end, ec] = std::from_chars(text, text + std::strlen(text), milliseconds);
    // The whole text must be a positive number: "250" sets 250 ms, while "250ms", "0" and "-5"
    // keep the default and log a warning.
    if (ec == std::errc() && *end == '\0' && milliseconds > 0) limits.callDeadline = std::chrono::milliseconds(milliseconds);
    else engine::Log::Warning("BRACKMOOR_TEST_CALL_DEADLINE_MS is not a number of milliseconds; it is ignored");
    return limits;
}

HttpTransport::HttpTransport(Address address, int workers, Limits limits)
    : mAddress(std::move(address)), mLimits(limits) {
    // With no worker, queued jobs would never be taken and their replies never filled.
    if (workers < 1) workers = 1;
    // Sized before any thread starts and not resized afterwards, because workers and watchdog
    // index the slots while running.
    mSlots.resize(static_cast<size_t>(workers));
    for (int i = 0; i < workers; ++i) mWorkers.emplace_back([this, i] { Work(static_cast<size_t>(i)); });
    mWatchdog = std::thread([this] { Watch(); });
}

HttpTransport::~HttpTransport() {
    {
        // The flag is set under the mutex so that a thread between testing it and going to sleep
        // cannot miss the wake-up.
        std::lock_guard lock(mMutex);
        mStopping = true;
        // A worker in the middle of a slow answer is not waited for.
        for (Slot& slot : mSlots)
            if (slot.active && slot.client) slot.client->stop();
    }
    mWake.notify_all();
    mWatchWake.notify_all();
    // The threads use this object's members, so they must end before those are destroyed. The
    // mutex is released by now, as they need it to finish.
    for (auto& worker : mWorkers) worker.join();
    mWatchdog.join();
}

std::string HttpTransport::Describe() const {
    return "http://" + mAddress.host + ":" + std::to_string(mAddress.port);
}

std::shared_ptr<TransportReply> HttpTransport::Send(const TransportCall& call) {
    auto reply = std::make_shared<TransportReply>();
    {
        std::lock_guard lock(mMutex);
        // The deadline runs from here, so time in the queue counts: with 30 s allowed, a job taken
        // up after 12 s has 18 s left.
        mJobs.push_back({std::string(protocol::HttpPath(call.Kind)), call.EnvelopeText(), call.CallId, reply,
                         Clock::now() + mLimits.callDeadline});
    }
    mWake.notify_one();
    return reply;
}

std::string HttpTransport::Failure(const Job& job, const std::string& message) const {
    return TransportFailureText(job.callId, message);
}

void HttpTransport::Watch() {
    std::unique_lock lock(mMutex);
    while (!mStopping) {
        std::optional<Clock::time_point> next;
        // Finds the earliest deadline still to be enforced. Expired slots are left out; their past
        // deadline would make the wait return at once, over and over, until the worker cleared the
        // slot.
        for (const Slot& slot : mSlots)
            if (slot.active && !slot.expired && (!next || slot.deadline < *next)) next = slot.deadline;
        if (next) mWatchWake.wait_until(lock, *next);
        else mWatchWake.wait(lock);
        // A wake-up may come from a deadline, a new job or nothing at all, so each slot is tested
        // against the clock again.
        const auto now = Clock::now();
        for (Slot& slot : mSlots)
            if (slot.active && !slot.expired && now >= slot.deadline) {
                // The library has per-read timeouts only; stopping the client ends the call.
                slot.expired = true;
                // The client lives on its worker's stack. The pointer is good here because the
                // slot is active and the worker must take this same mutex to clear it before
                // moving on.
                slot.client->stop();
            }
    }
}

void HttpTransport::Work(size_t index) {
    // One client for each worker, kept across jobs so that its connection can be reused.
    httplib::Client client(mAddress.host, mAddress.port);
    client.set_tcp_nodelay(true);
    client.set_keep_alive(true);
    client.set_connection_timeout(kConnectSeconds, 0);
    client.set_read_timeout(kReadSeconds, 0);
    client.set_write_timeout(kReadSeconds, 0);
    // Rounded up for the failure text: 250 ms reads as 1 s rather than 0, and 1500 ms as 2 s.
    const long deadlineSeconds = static_cast<long>(
        std::chrono::ceil<std::chrono::seconds>(mLimits.callDeadline).count());
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mMutex);
            mWake.wait(lock, [this] { return mStopping || !mJobs.empty(); });
            // Tested before the queue, so stopping wins even when jobs are waiting.
            if (mStopping) return;
            job = std::move(mJobs.front());
            mJobs.pop_front();
            // Filled under the lock that took the job, which also resets the expired mark left by
            // the previous one.
            mSlots[index] = {&client, true, false, job.deadline};
        }
        // The watchdog may be sleeping without a time limit or until a later deadline; this makes
        // it take the new one into account.
        mWatchWake.notify_one();

        // The answer is gathered here, never past the cap: a larger one is not read on.
        std::string answer;
        bool tooLarge = false;
        httplib::Request request;
        request.method = "POST";
        request.path = job.path;
        request.body = job.body;
        request.set_header("Content-Type", "application/json");
        // Refuses an answer by its declared length before any of the body is read. The receiver
        // below counts the bytes that really arrive, which covers answers that declare no length.
        request.response_handler = [&](const httplib::Response& response) {
            if (response.has_header("Content-Length") &&
                response.get_header_value<uint64_t>("Content-Length") > mLimits.maxAnswerBytes)
                tooLarge = true;
            return !tooLarge;
        };
        request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
            // An answer of exactly the cap is accepted; the piece that would pass it is dropped
            // whole and ends the transfer.
            if (answer.size() + length > mLimits.maxAnswerBytes) {
                tooLarge = true;
                return false;
            }
            answer.append(data, length);
            return true;
        };
        const bool late = Clock::now() >= job.deadline;   // waited out its deadline in the queue
        // A late job is not sent at all. The cancelled result stands in for the answer, so the
        // same branches below report it.
        auto result = late ? httplib::Result(nullptr, httplib::Error::Canceled) : client.send(request);
        bool expired = late;
        {
            std::lock_guard lock(mMutex);
            // Reading the mark and clearing the slot under one lock keeps the watchdog from
            // stopping this client once the call is over.
            expired |= mSlots[index].expired;
            mSlots[index].active = false;
        }
        // The order of these tests matters. A stopped or oversized call also leaves a failed
        // result, so the deadline and the size are tested before the general case, which would
        // otherwise report the backend as unreachable.
        if (result && result->status == 200 && !tooLarge) {
            job.reply->Deliver(std::move(answer));   // whole, even if the watchdog fired just then
        } else if (expired) {
            job.reply->Deliver(Failure(job, "The backend did not answer within " + std::to_string(deadlineSeconds) + " s"),
                               0, true);
        } else if (tooLarge) {
            // The shift turns bytes into MiB: 4194304 >> 20 is 4.
            job.reply->Deliver(Failure(job, "The backend's answer is larger than " +
                                                std::to_string(mLimits.maxAnswerBytes >> 20) + " MiB"),
                               0, true);
        } else if (!result) {
            job.reply->Deliver(
                Failure(job, "The backend could not be reached (" + httplib::to_string(result.error()) + ")"), 0, true);
        } else {
            job.reply->Deliver(Failure(job, "The backend answered HTTP status " + std::to_string(result->status)), 0,
                               true);
        }
    }
}
