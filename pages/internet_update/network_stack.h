#pragma once

// True when the platform's network stack is on. Otherwise offers to turn it on, which resets the
// machine into Brisk Flash.
bool EnableNetworkStack();
