/*
 * Collects a login and its trophies and turns them into one XML document. Trophies pile up through
 * AddTrophy until Clear empties them together with the login fields. BuildXml leaves the data
 * unchanged, escapes each value on its way in, and gives either the whole document or an empty
 * body.
 */
#include "trophies/hall_of_fame_data.h"

#include <cctype>
#include <stdexcept>

void HallOfFameData::InitLogin(const std::string& login, const std::string& passwordDigest,
                               const std::string& gameId, const std::string& extra) {
    SetLogin(login);
    SetPasswordDigest(passwordDigest);
    SetGameId(gameId);
    SetExtra(extra);
}

void HallOfFameData::Clear() {
    InitLogin("", "", "", "");
    m_trophies.clear();
}

void HallOfFameData::AddTrophy(const std::string& t1, const std::string& t2, const std::string& t3,
                               const std::string& t4, const std::string& cost, const std::string& t6) {
    // The check comes before the push, so a refused trophy leaves the list as it was.
    if (!IsIntegerText(cost)) throw std::runtime_error("The \"cost\" parameter must have a numeric format.");
    m_trophies.push_back({t1, t2, t3, t4, cost, t6});
}

bool IsIntegerText(const std::string& text) {
    std::size_t i = 0;
    // The blanks that formatted input skips; the text ends at a zero byte.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // One digit after the blanks and the sign decides it, and what follows is not looked at: "
    // +12x" passes, "-" and "" do not.
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

std::string XmlEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

namespace {

// Appends one piece of the document; false when it is too long to send whole.
bool Append(std::string& body, const std::string& piece) {
    // The limit counts the piece after escaping, where one double quote has grown to six bytes.
    if (piece.size() > HallOfFameData::kMaxXmlPiece) return false;
    body += piece;
    return true;
}

std::string Attribute(std::size_t index, const std::string& value) {
    return " param" + std::to_string(index) + "=\"" + XmlEscape(value) + "\"";
}

}  // namespace

bool HallOfFameData::BuildXml(const HallOfFameData& data, std::string& body) {
    body.clear();
    bool whole = Append(body, "<DATA><GAME id=\"" + XmlEscape(data.m_gameId) + "\"/><USER login=\"" +
                                  XmlEscape(data.m_login) + "\" pass=\"" + XmlEscape(data.m_passwordDigest) +
                                  "\" />");
    for (const Trophy& trophy : data.m_trophies) {
        if (!whole) break;
        body += "<TROPHY";
        for (std::size_t j = 0; j < trophy.size() && whole; ++j) whole = Append(body, Attribute(j, trophy[j]));
        // The index follows on from the trophy's own values: the six that AddTrophy stores take
        // param0 to param5, so this one is param6.
        body += Attribute(trophy.size(), "0");
        body += "/>";
    }
    body += "</DATA>";
    // After a failed piece the closing text was still appended, so the broken document is dropped
    // here.
    if (!whole) body.clear();
    return whole;
}
