#include "client/integrations/DeloLink.h"

#include "client/services/core/CardInterfaces.h"
#include "client/services/core/SystemConsts.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QSettings>
#include <QThread>
#include <thread>

namespace ormel::client::integrations {

namespace {

const QString kDelo = QStringLiteral("\"Дело\"");

TDeloSeams MakeSeams()
{
    TDeloSeams s;
    s.CreateEnvironment = []() -> std::unique_ptr<IDeloEnvironment> {
        throw EOrmelError(QStringLiteral("программа системы \"Дело\" на этом компьютере не найдена"));
    };
    s.CreateEdoDocument = []() -> std::unique_ptr<IEdoDocument> {
        throw EOrmelError(QStringLiteral("объект документа системы ЭДО на этом компьютере не найден"));
    };
    s.WaitASecond = [] { QThread::sleep(1); };
    s.Warn = [](const QString& AText) {
        // the thread never touches a window itself
        QMetaObject::invokeMethod(
            qApp, [AText] { ui::ShowWarningMsg(AText); }, Qt::QueuedConnection);
    };
    return s;
}

// Joined by whoever waits, detached otherwise: each request runs on its own.
struct TWorker {
    std::thread Thread;
    ~TWorker()
    {
        if (Thread.joinable())
            Thread.detach();
    }
};

QString Cleaned(const QString& AText)
{
    return QString(AText).trimmed().remove(QLatin1Char('"'));
}

} // namespace

TDeloSeams& DeloSeams()
{
    static TDeloSeams seams = MakeSeams();
    return seams;
}

QString DeloRcPageUrl(const QString& AWebUrl, int ARcID)
{
    QString url = AWebUrl;
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url + QStringLiteral("Pages/Rc/DocRcView.aspx?rc_id=") + QString::number(ARcID);
}

QString RunDeloOpenSequence(int ARcID, int ATimeoutSeconds)
{
    TDeloSeams& s = DeloSeams();
    std::unique_ptr<IDeloEnvironment> env;
    bool registered = false;
    QString failure;
    try {
        try {
            env = s.CreateEnvironment();
            env->Revoke(QStringLiteral("w_outnotify"));
            env->Add(QStringLiteral("w_outnotify"), 0);
            registered = true;
        } catch (const std::exception& e) {
            throw EOrmelError(
                QStringLiteral("Не удалось подключиться к подсистеме \"Документы\",\r\nвозможно система %1 не установлена.\r\n")
                    .arg(kDelo)
                + QString::fromUtf8(e.what()));
        }
        if (!env->KeyExists(QStringLiteral("DELO_OPEN"))) {
            env->OpenDELO();
            int waited = 0;
            while (!env->KeyExists(QStringLiteral("DELO_OPEN"))) {
                s.WaitASecond();
                if (++waited >= ATimeoutSeconds)
                    throw EOrmelError(QStringLiteral("Превышено время ожидания запуска подсистемы \"Документы\" (%1 сек.).\r\n")
                                          .arg(ATimeoutSeconds));
            }
        }
        if (env->KeyExists(QStringLiteral("DELO_OPEN"))) {
            // a stale id from an earlier request would open the wrong card
            if (env->KeyExists(QStringLiteral("ISN_OBJ")))
                env->DropKey(QStringLiteral("ISN_OBJ"));
            env->PushValue(QStringLiteral("ISN_OBJ"), QString::number(ARcID));
            env->Notify(QStringLiteral("w_opendelo"), 0, 148, -1);
        }
    } catch (const std::exception& e) {
        failure = QStringLiteral("Ошибка при работе с системой %1!\r\n").arg(kDelo) + QString::fromUtf8(e.what());
    }
    if (env && registered) {
        try {
            env->Revoke(QStringLiteral("w_outnotify"));
        } catch (const std::exception&) {
        }
    }
    return failure;
}

std::function<void()> OpenDeloRC(int ARcID)
{
    const services::TSystemConsts& c = services::SystemConsts();
    if (!c.DeloWebURL.isEmpty()) {
        services::CheckSettings().OpenWithDefaultApp(DeloRcPageUrl(c.DeloWebURL, ARcID));
        return [] {};
    }
    const int timeout = c.TimeOutForStartDelo > 0 ? c.TimeOutForStartDelo : 60;
    auto worker = std::make_shared<TWorker>();
    worker->Thread = std::thread([ARcID, timeout] {
        const QString failure = RunDeloOpenSequence(ARcID, timeout);
        if (!failure.isEmpty())
            DeloSeams().Warn(failure);
    });
    return [worker] {
        if (worker->Thread.joinable())
            worker->Thread.join();
    };
}

QString DeloIniFile()
{
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    return Cleaned(ini.value(QStringLiteral("Delo/IniFile")).toString());
}

void GetDeloLogin(QString& ALogId, QString& ALogPassword)
{
    ALogId.clear();
    ALogPassword.clear();
    const QString file = DeloIniFile();
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    QSettings delo(file, QSettings::IniFormat);
    ALogId = delo.value(QStringLiteral("Database/LogId")).toString();
    ALogPassword = delo.value(QStringLiteral("Database/LogPassword")).toString();
}

void ShowEDODocCard(int ADocID)
{
    std::unique_ptr<IEdoDocument> doc;
    try {
        doc = DeloSeams().CreateEdoDocument();
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Не удалось подключится к системе ЭДО!\r\n") + QString::fromUtf8(e.what()));
        return;
    }
    try {
        int number = ADocID;
        doc->ShowKardDoc(number);
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(
            QStringLiteral("Ошибка при открытии карточки документа в системе ЭДО!\r\n") + QString::fromUtf8(e.what()));
    }
}

bool GetEDODocParams(TDocsRec& ARec)
{
    std::unique_ptr<IEdoDocument> doc;
    try {
        doc = DeloSeams().CreateEdoDocument();
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Не удалось подключиться к системе ЭДО!\r\n") + QString::fromUtf8(e.what()));
        return false;
    }
    try {
        doc->GiveParamsDoc();
        const std::pair<const char*, QVariant TDocsRec::*> fields[] = {{"VhNom", &TDocsRec::NDoc}, {"VhData", &TDocsRec::DDoc},
            {"Ish", &TDocsRec::OutNDoc}, {"Soderzh", &TDocsRec::Name}, {"VidDoc", &TDocsRec::SpDocNapr_ID},
            {"NaprDoc", &TDocsRec::SpDocType_ID}, {"Kommentar", &TDocsRec::Prim}, {"RegNo", &TDocsRec::DELO_ID}};
        for (const auto& [name, field] : fields) {
            // a parameter the object cannot give keeps the caller's prepared value
            const QVariant v = doc->Param(QString::fromLatin1(name));
            if (v.isValid())
                ARec.*field = v;
        }
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Ошибка при получении параметров текущего документа в системе ЭДО!\r\n")
            + QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

} // namespace ormel::client::integrations
