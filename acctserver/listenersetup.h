#pragma once

#include <string>

#include "platform/multitier/socketserver.h"

namespace acctserver {

// The server's certificate and private key, in one file beside the registry store that the
// server makes on its first run with a certificate (mode 0600).
std::string ServerCertificateFile();

// Sets the listener up from the server's settings before it opens: its address and port, its
// limits (connections, per peer, message timeout, query time limit) and the link's security
// from "SafeMode". Raises ESocketError when the link's keys cannot be had (a fixed-key choice
// with an empty key, a certificate file that others may read).
void ConfigureListener(multitier::TSocketServer& listener);

// Sets the process's heap up for many connections at once: each connection's thread has a heap
// of its own, which grows (and shrinks) by changing the process's page table, one thread at a
// time; hundreds of logins opening their sessions at once queued there. The heaps grow in steps
// of 16 MiB and keep up to 64 MiB free before giving memory back. Once, before the listener
// opens.
void PrepareHeapForManyConnections();

}  // namespace acctserver
