// cpp-httplib as every unit of ours takes it: its settings are defined here once, so that every
// unit sees the library alike. Include this instead of <httplib.h>, first, before any header
// that may bring the library in.
#pragma once

// Connections the listening socket queues before they are accepted. The library's own 5 made a
// burst of new connections wait out a one-second SYN retry. The library built into the system
// listens with its own figure, so the front listens again with this one (HttpFrontend::Bind).
#define CPPHTTPLIB_LISTEN_BACKLOG 1024

#include <httplib.h>
