/*
 * Counts nested guards; running() holds until the last one goes.
 */
#include "blockingcall.h"

namespace {
int g_depth = 0;
}

BlockingCall::BlockingCall() { ++g_depth; }
BlockingCall::~BlockingCall() { --g_depth; }
bool BlockingCall::running() { return g_depth > 0; }
