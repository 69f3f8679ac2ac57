// Archive instructions (libarchive), firewall rules (firewalld when it runs, else skipped) and the
// scheduled tasks (user systemd timers are not written by this system's package: each step is skipped).
#include "installer/engine/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace ormel::inst {

namespace {
QString Skipped(const QString& S)
{
    return S + QStringLiteral(" (пропущено)");
}

struct TArchiveOptions {
    QString Type;
    int Level = 5;
};

TArchiveOptions ReadArchiveOptions(TSession& S, bool APack)
{
    auto Fail = [](const QString& K, const QString& R) {
        return EInstallError(QStringLiteral("Опция (%1) инструкции извлечения архива указана неверно (%2)").arg(K, R));
    };
    TArchiveOptions O;
    O.Type = S.GetOption(QStringLiteral("ArhType")).toUpper();
    if (O.Type.isEmpty())
        O.Type = QStringLiteral("7Z");
    static const QStringList kTypes
        = {"7Z", "ZIP", "TAR", "GZ", "TGZ", "BZIP2", "XZ", "ISO", "CAB", "RAR", "ARJ", "LZH", "CPIO", "RPM", "DEB"};
    if (!kTypes.contains(O.Type))
        throw Fail(QStringLiteral("ArhType"), QStringLiteral("формат не поддерживается"));
    if (!APack)
        return O;
    QString L = S.GetOption(QStringLiteral("CompressLevel"));
    if (!L.isEmpty()) {
        bool Ok = false;
        O.Level = L.toInt(&Ok);
        if (!Ok)
            throw Fail(QStringLiteral("CompressLevel"), QStringLiteral("'%1' не является целым числом").arg(L));
        if (O.Level < 0 || O.Level > 5)
            throw Fail(QStringLiteral("CompressLevel"), QStringLiteral("уровень сжатия вне допустимого диапазона)"));
    }
    QString M = S.GetOption(QStringLiteral("CompressMethod"));
    if (!M.isEmpty()) {
        bool Ok = false;
        int Method = M.toInt(&Ok);
        if (!Ok || Method < 0 || Method > 5)
            throw Fail(QStringLiteral("CompressMethod"), QStringLiteral("метод сжатия вне допустимого диапазона"));
    }
    if (!S.GetOption(QStringLiteral("Password")).isEmpty())
        throw Fail(QStringLiteral("Password"), QStringLiteral("архивы с паролем не поддерживаются"));
    if (!QStringList {"7Z", "ZIP", "TAR", "TGZ", "GZ"}.contains(O.Type))
        throw Fail(QStringLiteral("ArhType"), QStringLiteral("формат не поддерживается для упаковки"));
    return O;
}

bool FirewallRunning()
{
    QProcess P;
    P.start(QStringLiteral("firewall-cmd"), {QStringLiteral("--state")});
    if (!P.waitForStarted(3000))
        return false;
    P.waitForFinished(10000);
    return P.exitCode() == 0;
}

int FirewallCmd(const QStringList& AArgs)
{
    QProcess P;
    P.start(QStringLiteral("firewall-cmd"), AArgs);
    if (!P.waitForStarted(3000))
        return -1;
    P.waitForFinished(30000);
    return P.exitCode();
}

// "Port=8261;Protocol=TCP;" to "8261/tcp"
QString PortSpec(TSession& S)
{
    QString Port = S.GetOption(QStringLiteral("Port"));
    if (Port.isEmpty())
        Port = S.GetOption(QStringLiteral("LocalPorts"));
    QString Proto = S.GetOption(QStringLiteral("Protocol")).toLower();
    if (Proto.isEmpty() || Proto == QLatin1String("6"))
        Proto = QStringLiteral("tcp");
    else if (Proto == QLatin1String("17"))
        Proto = QStringLiteral("udp");
    return Port.isEmpty() ? QString() : Port + "/" + Proto;
}
} // namespace

void RegisterArchiveInstructions(TSession& S)
{
    S.RegisterHandler(900, [](TSession& S) {
        S.Log(QStringLiteral("Извлечение: из \"%1\" в \"%2\"").arg(S.Current.Param1, S.Current.Param2));
        TArchiveOptions O = ReadArchiveOptions(S, false);
        try {
            ExtractArchiveTo(S.Current.Param1, S.Current.Param2, O.Type);
        } catch (const EInstallError& E) {
            throw EInstallError(QStringLiteral("Не удалось распаковать файл \"%1\" (%2)").arg(S.Current.Param1, E.Text()));
        }
    });
    for (int Code : {901, 902})
        S.RegisterHandler(Code, [Code](TSession& S) {
            S.Log((Code == 901 ? QStringLiteral("Упаковка файла \"%1\"") : QStringLiteral("Упаковка папки \"%1\""))
                      .arg(S.Current.Param2));
            TArchiveOptions O = ReadArchiveOptions(S, true);
            try {
                QFileInfo Src(NativePath(S.Current.Param2));
                if (Code == 901) {
                    if (!Src.isFile())
                        throw EInstallError(QStringLiteral("Файл не существует (%1)").arg(Src.filePath()));
                    PackToArchive(S.Current.Param1, Src.absolutePath(), {Src.fileName()}, O.Type, O.Level * 2);
                } else {
                    QDir D(Src.filePath());
                    if (!D.exists())
                        throw EInstallError(QStringLiteral("Указанная папка не существует (%1)").arg(Src.filePath()));
                    PackToArchive(S.Current.Param1, D.path(),
                        D.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), O.Type, O.Level * 2);
                }
            } catch (const EInstallError& E) {
                throw EInstallError(QStringLiteral("Не удалось распаковать файл \"%1\" (%2)").arg(S.Current.Param1, E.Text()));
            }
        });
}

void RegisterFirewallInstructions(TSession& S)
{
    auto Rule = [](int Code) {
        return [Code](TSession& S) {
            static const QHash<int, QString> kLogs = {{1000, QStringLiteral("Создание правила брандмауэра \"%1\"")},
                {1001, QStringLiteral("Удаление правила брандмауэра \"%1\"")},
                {1002, QStringLiteral("Включение правила брандмауэра \"%1\"")},
                {1003, QStringLiteral("Отключение правила брандмауэра \"%1\"")}, {1050, QStringLiteral("Открытие порта \"%1\"")},
                {1051, QStringLiteral("Разрешение программы \"%1\"")}, {1052, QStringLiteral("Изменение порта \"%1\"")},
                {1053, QStringLiteral("Изменение программы \"%1\"")}, {1054, QStringLiteral("Удаление порта \"%1\"")},
                {1055, QStringLiteral("Удаление программы \"%1\"")}};
            QString Line = kLogs.value(Code).arg(S.Current.Param1);
            if (!FirewallRunning()) {
                S.Log(Line + QStringLiteral(": не запущена служба брандмауэра (пропущено)"));
                return;
            }
            S.Log(Line);
            QString Port = PortSpec(S);
            if (Port.isEmpty()) {
                S.Log(Skipped(QStringLiteral("Правило без порта")));
                return;
            }
            bool Add = Code == 1000 || Code == 1002 || Code == 1050
                || ((Code == 1052 || Code == 1053) && S.OptionBool(QStringLiteral("Enabled"), QString(), true));
            QString Arg = (Add ? QStringLiteral("--add-port=") : QStringLiteral("--remove-port=")) + Port;
            if (FirewallCmd({QStringLiteral("--permanent"), Arg}) != 0)
                throw EInstallError(QStringLiteral("Не удалось изменить правило брандмауэра \"%1\"").arg(S.Current.Param1));
            FirewallCmd({QStringLiteral("--reload")});
            if (Code == 1000)
                S.LogUndo(1001, S.Current.Param1, QString(), S.Current.Options);
            else if (Code == 1050)
                S.LogUndo(1054, S.Current.Param1, QString(), S.Current.Options);
        };
    };
    for (int Code : {1000, 1001, 1002, 1003, 1050, 1051, 1052, 1053, 1054, 1055})
        S.RegisterHandler(Code, Rule(Code));
    for (int Code : {1004, 1056})
        S.RegisterHandler(Code, [](TSession& S) { S.Branch(FirewallRunning()); });
}

void RegisterSchedulerInstructions(TSession& S)
{
    S.RegisterHandler(1100, [](TSession& S) {
        S.Log(Skipped(QStringLiteral("Подключение к планировщику заданий")));
        S.Family.SchedulerConnected = true;
    });
    S.RegisterHandler(1101, [](TSession& S) {
        S.Log(Skipped(QStringLiteral("Отключение от планировщика заданий")));
        S.Family.SchedulerConnected = false;
    });
    S.RegisterHandler(1102, [](TSession& S) {
        S.Log(QStringLiteral("Создание новой задачи"));
        if (!S.Family.SchedulerNewTask.isEmpty())
            throw EInstallError(QStringLiteral("Новая задача уже создана. Сохраните её перед созданием следующей"));
        S.Family.SchedulerNewTask = QStringLiteral("new");
    });
    for (int Code = 1103; Code <= 1118; ++Code)
        S.RegisterHandler(Code, [](TSession& S) { S.Log(Skipped(QStringLiteral("Настройка задачи"))); });
    for (int Code : {1119, 1126})
        S.RegisterHandler(Code, [](TSession& S) {
            S.Log(Skipped(QStringLiteral("Сохранение задачи ") + S.Current.Param1));
            S.Family.SchedulerNewTask.clear();
        });
    for (int Code : {1120, 1121, 1122, 1124, 1127})
        S.RegisterHandler(
            Code, [](TSession& S) { S.Log(Skipped(QStringLiteral("Операция планировщика заданий ") + S.Current.Param1)); });
    for (int Code : {1123, 1125})
        S.RegisterHandler(Code, [](TSession& S) { S.Branch(false); });
}

} // namespace ormel::inst
