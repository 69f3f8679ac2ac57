/*
 * Fills a document by running a template's macro in LibreOffice, through a Python helper process
 * started for each run. Connecting only locates the two programs, and opening only records the
 * template, connecting first if needed; the real work happens in ExecMacros. Between calls the
 * object holds just paths and a flag, so a document must be opened before a macro is run. Failures
 * leave as EOrmelError with the cause in the text.
 */
#include "client/reports/AMOpenOffice.h"

#include "core/OrmelError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace ormel::client::reports {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
// Three minutes for the helper to finish, counted from when its input is closed.
constexpr int kBuildMSecs = 180000;

// An empty result means the resource could not be read; ExecMacros turns that into an error.
QString HelperScript()
{
    QFile f(QStringLiteral(":/reports/OfficeTemplate.py"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// An interpreter that has the office's scripting bridge: the system's own first, as the bridge's
// package installs there; a user's interpreter on the path rarely has it.
QString BridgePython()
{
    // The search runs once per process, as each probe may take up to 30 seconds. An empty result
    // is kept too, so a bridge installed later is noticed only after a restart.
    static const QString found = [] {
        QStringList candidates {QStringLiteral("/usr/bin/python3")};
        for (const char* name : {"python3", "python"}) {
            const QString p = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!p.isEmpty() && !candidates.contains(p))
                candidates << p;
        }
        for (const QString& p : candidates) {
            if (!QFileInfo(p).isExecutable())
                continue;
            QProcess probe;
            // Importing the module is the test itself: exit code 0 shows that this interpreter can
            // load it. A probe that hangs or crashes just moves the search to the next candidate.
            probe.start(p, {QStringLiteral("-c"), QStringLiteral("import uno")});
            if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return p;
        }
        return QString();
    }();
    return found;
}

// One profile of the office for the client's lifetime, so that only the first build sets it up.
QString ProfileFolder()
{
    // The folder is removed when the static object is destroyed at normal exit. If it could not be
    // created, the helper receives an empty profile path.
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("ormel-office-XXXXXX")));
    return dir.isValid() ? dir.path() : QString();
}

} // namespace

void TAMOpenOffice::Connect()
{
    if (Active())
        return;
    try {
        FOffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
        if (FOffice.isEmpty())
            throw EOrmelError(QStringLiteral("LibreOffice не установлен (программа soffice не найдена)."));
        FPython = BridgePython();
        if (FPython.isEmpty())
            throw EOrmelError(QStringLiteral("Не найден модуль связи с LibreOffice (пакет python3-uno)."));
        // Set last, because a non-empty value is what Active() reports: the object counts as
        // connected only when both programs were found.
        ServiceManager = FOffice;
    } catch (const std::exception& e) {
        ServiceManager.clear();
        throw EOrmelError(QStringLiteral("Ошибка при подключении к OpenOffice.") + kCRLF + QString::fromUtf8(e.what()));
    }
}

// Drops only the connected state; the path of a document already written stays available through
// Document().
void TAMOpenOffice::Disconnect()
{
    ServiceManager.clear();
}

void TAMOpenOffice::OpenDocument(const QString& AFileName, bool AIsTemplate)
{
    // Both paths are cleared before the checks, so a failed opening cannot leave an earlier
    // template or result to be taken for the new one.
    FTemplate.clear();
    FDocument.clear();
    if (!QFileInfo::exists(AFileName))
        throw EOrmelError(QStringLiteral("Ошибка при открытии документа: \r\n\"") + AFileName + QStringLiteral("\".\r\n")
            + QStringLiteral("Файл не найден."));
    if (!Active())
        Connect();
    FTemplate = AFileName;
    FIsTemplate = AIsTemplate;
}

bool TAMOpenOffice::ExecMacros(const QString& AMacrosName)
{
    try {
        if (FTemplate.isEmpty())
            throw EOrmelError(QStringLiteral("Документ не открыт."));
        const QString script = HelperScript();
        if (script.isEmpty())
            throw EOrmelError(QStringLiteral("Не найден сценарий заполнения шаблона."));
        const QFileInfo t(FTemplate);
        // Only the last suffix is replaced: /tmp/act.v2.ott gives /tmp/act.v2.odt.
        const QString document = t.absolutePath() + QLatin1Char('/') + t.completeBaseName() + QStringLiteral(".odt");
        QFile::remove(document);
        QJsonObject request {{QStringLiteral("office"), FOffice}, {QStringLiteral("template"), FTemplate},
            {QStringLiteral("templateUrl"), FileNameToURL(FTemplate)}, {QStringLiteral("output"), document},
            {QStringLiteral("macro"), AMacrosName}, {QStringLiteral("isTemplate"), FIsTemplate},
            {QStringLiteral("profile"), ProfileFolder()}};
        // the request (it holds the connection text) goes on the pipe, never on the command line
        QProcess p;
        p.start(FPython, {QStringLiteral("-c"), script});
        if (!p.waitForStarted(30000))
            throw EOrmelError(p.errorString());
        p.write(QJsonDocument(request).toJson(QJsonDocument::Compact));
        // Tells the helper that its input has ended, once the data already written has gone out.
        p.closeWriteChannel();
        if (!p.waitForFinished(kBuildMSecs)) {
            // The short wait after the kill lets the process end before its QProcess object is
            // destroyed.
            p.kill();
            p.waitForFinished(5000);
            throw EOrmelError(QStringLiteral("LibreOffice не ответил за отведенное время."));
        }
        const QString err = QString::fromUtf8(p.readAllStandardError()).trimmed();
        // Exit code 0 is not enough, the output file must exist as well. The helper's error stream
        // becomes the message, with a general text when it is empty.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !QFileInfo::exists(document))
            throw EOrmelError(err.isEmpty() ? QStringLiteral("LibreOffice завершился с ошибкой.") : err);
        FDocument = document;
        return true;
    } catch (const std::exception& e) {
        const QString msg = QString::fromUtf8(e.what());
        // the helper words its own opening and macro errors as the suite does
        if (msg.startsWith(QStringLiteral("Ошибка при открытии документа"))
            || msg.startsWith(QStringLiteral("Ошибка при запуске")))
            throw;
        throw EOrmelError(QStringLiteral("Ошибка при запуске макроса.") + kCRLF + msg);
    }
}

QString TAMOpenOffice::FileNameToURL(const QString& AFileName)
{
    QString name = AFileName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.left(8).toLower() == QLatin1String("file:///"))
        return name;
    // an absolute path of this system brings its own first slash
    return (name.startsWith(QLatin1Char('/')) ? QStringLiteral("file://") : QStringLiteral("file:///")) + name;
}

// Quotes one text argument: a"b becomes "a""b", and an empty text becomes a pair of quotes.
QString TAMOpenOffice::MacroArgument(const QString& AText)
{
    QString t = AText;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

} // namespace ormel::client::reports
