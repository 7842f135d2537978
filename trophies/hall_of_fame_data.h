// The record that the game posts to the hall-of-fame server: the player's
// login, the digest of the password (never the password), the game id, a
// fourth text that no request carries, and the trophies of six texts each.
#pragma once

#include <string>
#include <vector>

class HallOfFameData {
public:
    using Trophy = std::vector<std::string>;

    HallOfFameData() = default;
    HallOfFameData(const HallOfFameData&) = default;
    HallOfFameData& operator=(const HallOfFameData&) = default;

    void InitLogin(const std::string& login, const std::string& passwordDigest, const std::string& gameId,
                   const std::string& extra);
    // Empties the four texts and the trophy list.
    void Clear();
    // Appends one trophy; the fifth text is its cost and must start with an
    // integer (IsIntegerText), else std::runtime_error is thrown and nothing
    // is added.
    void AddTrophy(const std::string& t1, const std::string& t2, const std::string& t3, const std::string& t4,
                   const std::string& cost, const std::string& t6);

    void SetLogin(const std::string& login) { m_login = login; }
    void SetPasswordDigest(const std::string& digest) { m_passwordDigest = digest; }
    void SetGameId(const std::string& gameId) { m_gameId = gameId; }
    void SetExtra(const std::string& extra) { m_extra = extra; }

    const std::string& GetPasswordDigest() const { return m_passwordDigest; }
    const std::string& GetLogin() const { return m_login; }
    const std::string& GetGameId() const { return m_gameId; }
    const std::string& GetExtra() const { return m_extra; }
    const std::vector<Trophy>& GetTrophies() const { return m_trophies; }

    // The request's XML text. Values are escaped (& < > "), so no value can
    // change the document. False, with `body` empty, when a piece of the
    // document would pass kMaxXmlPiece characters: the server never gets a
    // value cut short.
    static bool BuildXml(const HallOfFameData& data, std::string& body);
    static constexpr std::size_t kMaxXmlPiece = 8191;

private:
    std::string m_passwordDigest;
    std::string m_login;
    std::string m_gameId;
    std::string m_extra;
    std::vector<Trophy> m_trophies;
};

// True when a "%d" conversion reads an integer from the start of the text:
// blanks, an optional sign, then at least one digit; what follows is not
// looked at ("3 coins" passes, "abc" and "" fail).
bool IsIntegerText(const std::string& text);

// The text for `s` inside a double-quoted XML attribute.
std::string XmlEscape(const std::string& s);
