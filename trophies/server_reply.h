// The hall-of-fame server's answer: the result codes, the reply body's
// "CODE=%d&URL=%s" and the HTTP statuses that override it.
#pragma once

#include <string>

enum TrophyResultCode {
    kTrophySuccess = 0,
    kTrophyNeedAuthentication = 1,
    kTrophyWrongPassword = 2,
    kTrophyNoConnection = 3,
    kTrophyNotAccepted = 4,
    kTrophyInvalidData = 5,
    kTrophySocketNotCreated = 6,
    kTrophySystemError = 7,
    kTrophyTimeout = 8,
};

// "SUCCESS" ... "TIMEOUT"; null for a code outside 0..8.
const char* ResultCodeName(int code);

struct ServerReply {
    bool hasCode = false;  // the text after the first line starts with CODE= and a number
    int code = 0;          // held at the ends of the int range
    std::string url;       // after "&URL=", up to the first blank; may be empty
};

// Reads the body from the character after its first line feed (the whole
// body when it has none), at most its first 259 characters when that part is
// longer than 260.
ServerReply ReadServerReply(const std::string& body);

// The client statuses that make the result "SYSTEMERROR" (7), whatever the
// body says, and the one that makes it "NOCONNECTION" (3); -1 for the
// statuses under which the body's code stands.
int ResultCodeForStatus(int status);
