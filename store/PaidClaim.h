// The paid-claim sender moved to backend/ so the card windows share it.
#pragma once
#include "backend/PaidClaim.h"
