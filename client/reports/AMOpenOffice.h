#pragma once
// The office suite for templates that carry their own macro: LibreOffice run headless in a private
// instance of its own, driven through its scripting bridge by a small helper kept in the resources.
// A document opens as a new untitled document from its template, the named macro runs in it, and
// the filled document is written beside the template copy for the desktop to open.
#include <QString>
#include <QStringList>

namespace ormel::client::reports {

class TAMOpenOffice {
public:
    TAMOpenOffice() = default;
    ~TAMOpenOffice() { Disconnect(); }
    TAMOpenOffice(const TAMOpenOffice&) = delete;
    TAMOpenOffice& operator=(const TAMOpenOffice&) = delete;

    // the office program and the interpreter of its bridge; empty: not connected
    QString ServiceManager;
    bool Active() const { return !ServiceManager.isEmpty(); }
    void SetActive(bool AValue)
    {
        if (AValue)
            Connect();
        else
            Disconnect();
    }

    // Raises "Ошибка при подключении к OpenOffice.\r\n" + the cause.
    void Connect();
    void Disconnect();
    // The document to fill; IsTemplate true edits the template itself. Raises "Ошибка при открытии
    // документа: \r\n\"<name>\".\r\n" + the cause ("Файл не найден." for a missing file).
    void OpenDocument(const QString& AFileName, bool AIsTemplate);
    // Runs the macro ("./Standard.Common.Name(args)") in the open document and writes the document
    // (Document()); raises "Ошибка при запуске макроса.\r\n" + the cause.
    bool ExecMacros(const QString& AMacrosName);
    // The written document.
    QString Document() const { return FDocument; }
    // "file:///" + the name with backslashes as slashes, unless it starts so already (any case).
    static QString FileNameToURL(const QString& AFileName);
    // A macro call's arguments as the bridge reads them: texts in double quotes with inner quotes
    // doubled, numbers in decimal, "null", separated by ", ".
    static QString MacroArgument(const QString& AText);

private:
    QString FOffice, FPython, FTemplate, FDocument;
    bool FIsTemplate = false;
};

} // namespace ormel::client::reports
