// A receive thread's loop: datagrams of one socket, checked by its channel's rules, into its queue.
#pragma once

#include <chrono>

#include "link/event_fd.h"
#include "link/packet_queue.h"
#include "protocol/message_types.h"

// Runs until stop is signalled. Waits for the socket and stop together, takes every datagram that
// is ready, keeps those that pass the channel's acceptance rules and appends them in one batch.
// A failed receive or a rejected datagram is dropped without a trace. With a linger, the loop rests
// that long after each batch, so datagrams that need no quick answer are taken a few at a time, each
// wake-up of this thread and of the manage thread after it serving many.
void RunReceiveLoop(int socketFd, ApChannel channel, CPacketQueue& queue, const CEventFd& stop,
                    std::chrono::milliseconds linger = std::chrono::milliseconds(0));
