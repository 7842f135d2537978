// The byte substitution that hides the request body from a casual look. It
// is not encryption: anyone with the table reads the body back.
#pragma once

#include <string>

// Line feeds and tabs become the two characters \n and \t; every byte from
// 0x20 to 0x7F becomes its entry of the substitution table. Any other byte
// fails the whole text: false, and the text is left as it was.
bool ScrambleText(std::string& text);
// The server's side: the text that ScrambleText made back as it was. False,
// with the text left as it was, for a text that ScrambleText cannot make.
bool UnscrambleText(std::string& text);
