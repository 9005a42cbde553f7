// A handler as the bus stores it: a callable that takes the event record.
#pragma once
#include <functional>
#include <memory>

#include "framework/EventRecords.h"

using EventProcessor = std::function<void(const EventPtr&)>;
// What registration hands back; unregistering takes it again.
using EventProcessorHandle = std::shared_ptr<const EventProcessor>;
