// The interpreter's own instructions, the messages and dialogs, and the system instructions.
#include "installer/engine/Session.h"

#include <QDate>
#include <QDesktopServices>
#include <QLocale>
#include <QProcess>
#include <QThread>
#include <QUrl>

namespace ormel::inst {

namespace {
QString Skipped(const QString& S)
{
    return S + QStringLiteral(" (пропущено)");
}

int CompareText(const QString& A, const QString& B)
{
    return A < B ? -1 : (A == B ? 0 : 1);
}

void CompareValues(TSession& S, int AKind)
{
    auto T = S.ReadBranchTargets();
    bool Upper = S.OptionBool(QStringLiteral("UpperCase"), QStringLiteral("Опции сравнения указаны не верно!"), false);
    QString Type = S.OptionStr(QStringLiteral("Type"), QStringLiteral("Тип значения указано не верно!"), "Text").toUpper();
    QString L = S.Current.Param1, R = S.Current.Param2;
    if (Upper)
        L = L.toUpper(), R = R.toUpper();
    try {
        int C = 0;
        if (Type == QLatin1String("INTEGER")) {
            bool A = false, B = false;
            int X = L.toInt(&A), Y = R.toInt(&B);
            if (!A || !B)
                throw EInstallError(QStringLiteral("Значение не является целым числом"));
            C = X < Y ? -1 : (X == Y ? 0 : 1);
        } else if (Type == QLatin1String("DATE")) {
            QDate X = QLocale().toDate(L, QLocale::ShortFormat), Y = QLocale().toDate(R, QLocale::ShortFormat);
            if (!X.isValid() || !Y.isValid())
                throw EInstallError(QStringLiteral("Значение не является датой"));
            C = X < Y ? -1 : (X == Y ? 0 : 1);
        } else {
            C = CompareText(L, R);
        }
        bool Hold = AKind == 0 ? C == 0 : (AKind < 0 ? C < 0 : C > 0);
        S.JumpToTarget(Hold ? T.first : T.second);
    } catch (const EInstallError& E) {
        throw EInstallError(QStringLiteral("Ошибка при сравнении значений (") + E.Text() + ").");
    }
}
} // namespace

// -1 lower, 0 equal, 1 higher; nullopt when a pair of parts is empty on both sides
std::optional<int> CompareVersions(const QString& A, const QString& B)
{
    QStringList X = A.split('.'), Y = B.split('.');
    for (int K = 0; K < 4; ++K) {
        QString P = K < X.size() ? X[K] : QStringLiteral("0");
        QString Q = K < Y.size() ? Y[K] : QStringLiteral("0");
        if (P.isEmpty() && Q.isEmpty())
            return std::nullopt;
        bool Ip = false, Iq = false;
        qlonglong Np = P.toLongLong(&Ip), Nq = Q.toLongLong(&Iq);
        int C = (Ip && Iq) ? (Np < Nq ? -1 : (Np == Nq ? 0 : 1)) : CompareText(P, Q);
        if (C != 0)
            return C;
    }
    return 0;
}

// -32: Param1 is one of the comma-separated items of Param2 (blanks removed, an empty last item dropped)
void InList(TSession& S)
{
    auto T = S.ReadBranchTargets();
    QString L = S.Current.Param2;
    L.remove(' ');
    QStringList Items = L.split(',');
    if (!Items.isEmpty() && Items.last().isEmpty())
        Items.removeLast();
    S.JumpToTarget(Items.contains(S.Current.Param1) ? T.first : T.second);
}

// -28: the program was started with the switch Param1; its value goes to [VAR_GLB]
void TestCommandLineSwitch(TSession& S)
{
    S.Log(QStringLiteral("Проверка параметра коммандной строки"));
    if (S.Current.Param1.isEmpty())
        throw EInstallError(QStringLiteral("Не указано имя параметра"));
    auto T = S.ReadBranchTargets();
    S.VarGlb.clear();
    bool Found = false;
    for (int I = 0; I < S.Args.size() && !Found; ++I) {
        const QString& A = S.Args[I];
        if ((A.startsWith('/') || A.startsWith('-')) && A.mid(1).startsWith(S.Current.Param1, Qt::CaseInsensitive)) {
            Found = true;
            QString Rest = A.mid(1 + S.Current.Param1.size());
            if (!Rest.isEmpty())
                S.VarGlb = Rest.startsWith(':') ? Rest.mid(1) : Rest;
            else if (I + 1 < S.Args.size() && !S.Args[I + 1].startsWith('/') && !S.Args[I + 1].startsWith('-'))
                S.VarGlb = S.Args[I + 1];
        }
    }
    S.JumpToTarget(Found ? T.first : T.second);
}

void RegisterControlInstructions(TSession& S)
{
    S.RegisterHandler(-26, [](TSession& S) {
        S.ErrorLabel = S.Current.Param1;
        S.ExceptionMessage.clear();
        S.ErrorFlag = false;
    });
    S.RegisterHandler(-40, [](TSession& S) { S.Branch(S.ErrorFlag); });
    S.RegisterHandler(-5, [](TSession& S) { S.JumpToTarget(S.Current.Param1); });
    S.RegisterHandler(-3, [](TSession& S) {
        if (S.Position)
            *S.Position = -10;
    });
    S.RegisterHandler(-4, [](TSession& S) { throw EInstallError(S.Current.Param1); });
    S.RegisterHandler(-24, [](TSession& S) { S.ResultOk = S.Current.Param1.toUpper() == QLatin1String("OK"); });
    S.RegisterHandler(-27, [](TSession& S) {
        if (S.Current.Param1 != QLatin1String("USER_ID"))
            return;
        if (S.Current.Param2 == QLatin1String("CURRENT"))
            S.InstSettings.UserID = 0;
        else if (S.Current.Param2 == QLatin1String("ALL"))
            S.InstSettings.UserID = 1;
        else
            throw EInstallError(QStringLiteral("Неверно указаны параметры \"USER_ID\"."));
        S.SelectUserFolders();
    });
    auto Progress = [](bool AMax) {
        return [AMax](TSession& S) {
            int64_t V = -1;
            if (S.Current.Param1.toUpper() != QLatin1String("NEXT")) {
                bool Ok = false;
                V = S.Current.Param1.toInt(&Ok);
                if (!Ok)
                    throw EInstallError(QStringLiteral("Параметры обновления прогресс-бара указаны не верно!"));
            }
            S.Ui->UpdateProgress(V, AMax);
        };
    };
    S.RegisterHandler(-20, Progress(false));
    S.RegisterHandler(-19, Progress(true));
    S.RegisterHandler(-17, [](TSession& S) { S.AutoProgress = true; });
    S.RegisterHandler(-18, [](TSession& S) { S.AutoProgress = false; });
    S.RegisterHandler(-15, [](TSession& S) { S.UndoLogging = true; });
    S.RegisterHandler(-16, [](TSession& S) { S.UndoLogging = false; });
    S.RegisterHandler(-21, [](TSession& S) { S.Ui->UpdateProgressState(S.Current.Param1); });
    S.RegisterHandler(-22, [](TSession& S) { S.Ui->UpdateProgressStyle(S.Current.Param1); });
    S.RegisterHandler(-38, [](TSession& S) { S.CombinedStatus = true; });
    S.RegisterHandler(-39, [](TSession& S) { S.CombinedStatus = false; });
    S.RegisterHandler(-25, [](TSession& S) { S.SetUserVar(S.Current.Param1, S.Current.Param2); });
    S.RegisterHandler(-2, [](TSession& S) { S.VarGlb = S.Current.Param1; });
    S.RegisterHandler(-12, [](TSession& S) { CompareValues(S, 0); });
    S.RegisterHandler(-13, [](TSession& S) { CompareValues(S, -1); });
    S.RegisterHandler(-14, [](TSession& S) { CompareValues(S, 1); });
    auto Version = [](int AKind) {
        return [AKind](TSession& S) {
            auto T = S.ReadBranchTargets();
            auto C = CompareVersions(S.Current.Param1, S.Current.Param2);
            if (!C)
                return;
            S.JumpToTarget(*C == AKind ? T.first : T.second);
        };
    };
    S.RegisterHandler(-31, Version(0));
    S.RegisterHandler(-30, Version(-1));
    S.RegisterHandler(-29, Version(1));
    S.RegisterHandler(-32, InList);
    S.RegisterHandler(-28, TestCommandLineSwitch);
}

void RegisterDialogInstructions(TSession& S)
{
    S.RegisterHandler(-11, [](TSession& S) { S.Log(S.Current.Param1); });
    S.RegisterHandler(-10, [](TSession& S) { S.Status(S.Current.Param1, false); });
    S.RegisterHandler(-33, [](TSession& S) { S.Status(S.Current.Param1, true); });
    S.RegisterHandler(-8, [](TSession& S) { S.Ui->MessageBox(S.Current.Param1, 0, IInstallUi::bOk); });
    S.RegisterHandler(-7, [](TSession& S) {
        int Kind = S.OptionInt(QStringLiteral("Type"), QStringLiteral("Опции диалогового сообщения указаны не верно"), 0);
        int Buttons = S.OptionInt(QStringLiteral("Buttons"), QStringLiteral("Опции диалогового сообщения указаны не верно"), 0);
        int A = S.Ui->MessageBox(S.Current.Param1, Kind, IInstallUi::TButtons(qBound(0, Buttons, 5)));
        S.Branch(A == IInstallUi::aOk || A == IInstallUi::aYes || A == IInstallUi::aRetry);
    });
    S.RegisterHandler(-36, [](TSession& S) {
        S.Log(QStringLiteral("Показ диалогового сообщения пользователю"));
        QStringList Buttons = S.OptionStr(QStringLiteral("Btns"), QString(), QStringLiteral("OK")).split('|');
        auto T = S.ReadBranchTargets();
        int Pressed = S.Ui->TaskMessageDlg(S.Current.Param1, S.Current.Param2, Buttons);
        S.VarLastTskBtn = QString::number(Pressed);
        S.JumpToTarget(Pressed >= 1 ? T.first : T.second);
    });
    S.RegisterHandler(-37, [](TSession& S) {
        QString Fail = QStringLiteral("Опции показа диалогового сообщения заполнены не верно");
        QStringList Prompts = S.Current.Param2.split('|');
        QStringList Answers = S.OptionStr(QStringLiteral("Values"), Fail, QString()).split('|');
        while (Answers.size() < Prompts.size())
            Answers << QString();
        bool Ok = S.Ui->ShowInputBox(S.Current.Param1, Prompts, Answers);
        if (Ok)
            S.InputTexts = Answers.mid(0, Prompts.size());
        S.Branch(Ok);
    });
    S.RegisterHandler(115, [](TSession& S) {
        QString R = S.Ui->FileDialog(0, S.Current.Param1, S.Current.Param2, QString());
        S.VarDir = R;
        S.Branch(!R.isEmpty());
    });
    for (int Code : {211, 212})
        S.RegisterHandler(Code, [Code](TSession& S) {
            QString R = S.Ui->FileDialog(
                Code == 211 ? 1 : 2, S.Current.Param1, S.Current.Param2, S.GetOption(QStringLiteral("Filter")));
            S.VarFile = R;
            S.Branch(!R.isEmpty());
        });
}

void RegisterSystemInstructions(TSession& S)
{
    S.RegisterHandler(-9, [](TSession& S) {
        bool Ok = false;
        int Ms = S.Current.Param1.toInt(&Ok);
        if (!Ok || Ms < 0)
            throw EInstallError(QStringLiteral("Время ожидания указано не верно"));
        QThread::msleep(ulong(Ms));
    });
    S.RegisterHandler(-6, [](TSession& S) {
        bool Ok = false;
        int Code = S.GetOption(QStringLiteral("Instr")).toInt(&Ok);
        if (!Ok)
            throw EInstallError(QStringLiteral("Код инструкции отката указан не верно"));
        S.LogUndo(Code, S.Current.Param1, S.Current.Param2, S.GetOption(QStringLiteral("Options")).replace('|', ';'));
    });
    S.RegisterHandler(-34, [](TSession& S) {
        QString R = S.Current.Param1;
        S.VarGlb = R.replace(S.GetOption(QStringLiteral("From")), S.GetOption(QStringLiteral("To")));
    });
    S.RegisterHandler(400, [](TSession& S) {
        S.Log(QStringLiteral("Открытие веб-страницы %1").arg(S.Current.Param1));
        if (qEnvironmentVariableIsSet("ORMEL_INSTALLER_NO_OPEN"))
            S.Log(Skipped(QStringLiteral("Открытие веб-страницы")));
        else
            QDesktopServices::openUrl(QUrl(S.Current.Param1));
    });
    S.RegisterHandler(700, [](TSession&) {});
    for (int Code : {701, 702})
        S.RegisterHandler(Code, [](TSession& S) { S.Log(Skipped(QStringLiteral("Ожидание окна ") + S.Current.Param1)); });
    for (int Code : {703, 704})
        S.RegisterHandler(Code, [Code](TSession& S) {
            QString Verb = Code == 703 ? QStringLiteral("poweroff") : QStringLiteral("reboot");
            if (!S.OptionBool(QStringLiteral("Force"), QString(), false)) {
                S.Log(Skipped(QStringLiteral("Выключение компьютера")));
                return;
            }
            QProcess::startDetached(QStringLiteral("systemctl"), {Verb});
        });
    S.RegisterHandler(705, [](TSession& S) {
        S.VarRp = QStringLiteral("0");
        S.Log(QStringLiteral("Создание точки восстановления системы пропущено, поскольку сервис не активирован"));
    });
    for (int Code : {706, 707, 708})
        S.RegisterHandler(Code, [](TSession& S) {
            S.Log(QStringLiteral("Операция с точкой восстановления пропущена, поскольку сервис не активирован"));
        });
    S.RegisterHandler(709, [](TSession& S) {
        if (S.Current.Param1.isEmpty())
            throw EInstallError(QStringLiteral("Не указано имя переменной окружения"));
        qputenv(S.Current.Param1.toLocal8Bit().constData(), S.Current.Param2.toLocal8Bit());
    });
    S.RegisterHandler(710, [](TSession& S) { S.VarWin = qEnvironmentVariable(S.Current.Param1.toLocal8Bit().constData()); });
}

void RegisterAllInstructions(TSession& S)
{
    RegisterControlInstructions(S);
    RegisterDialogInstructions(S);
    RegisterSystemInstructions(S);
    RegisterFileInstructions(S);
    RegisterSettingsInstructions(S);
    RegisterProcessInstructions(S);
    RegisterArchiveInstructions(S);
    RegisterFirewallInstructions(S);
    RegisterSchedulerInstructions(S);
    RegisterDatabaseInstructions(S);
}

} // namespace ormel::inst
