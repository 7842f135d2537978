// The developer's Lua console: a control of the game window's own GUI that
// runs the typed lines in the game's Lua state and shows the output above
// its input line, with history, completion over the names its owner gives
// (the game gives the "hge" names) and paste.
#pragma once

#include "gui_common_controls/acontrol.h"

#include <functional>
#include <string>
#include <vector>

class Console : public AControl {
public:
    // The desktop clipboard's text (Windows-1252); false when it has none.
    using ClipboardReader = std::function<bool(std::string*)>;
    // The full names that contain the typed text, in the order to list them.
    using Completer = std::function<std::vector<std::string>(const std::string&)>;

    Console();
    ~Console() override;

    // Covers the top half of the screen; the input line is the last line of
    // the system font that fits there, the output fills the lines above it.
    void FitToScreen();
    // Shows the last lines of the text, exactly as many as fit.
    void SetOutput(const std::string& text);
    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }

    void Draw() override;
    bool OnKey(int key, int chr) override;

    const std::string& GetOutput() const { return m_output; }
    const std::string& GetInput() const { return m_input; }
    int GetCursor() const { return m_cursor; }
    const std::vector<std::string>& GetHistory() const { return m_history; }
    int GetLineCount() const { return m_lineCount; }
    float GetInputLineOffset() const { return m_inputLineOffset; }
    void SetClipboardReader(ClipboardReader reader) { m_clipboard = std::move(reader); }
    // Without one, the tab key completes nothing.
    void SetCompleter(Completer completer) { m_completer = std::move(completer); }

private:
    void Run();
    void Complete();
    bool Paste();
    void Refresh();
    void Insert(const std::string& text);

    bool m_open = false;
    float m_inputLineOffset = 128.0f;
    int m_lineCount = 0;
    std::string m_output;
    std::string m_input;
    std::vector<std::string> m_history;
    int m_historyIndex = 0;
    int m_cursor = 0;
    ClipboardReader m_clipboard;
    Completer m_completer;
};
