// The interpreter's own instructions, the messages and dialogs, and the system instructions.
#include "installer/engine/Session.h"

#include "core/OpenableUrl.h"

#include <QDate>
#include <QDesktopServices>
#include <QLocale>
#include <QProcess>
#include <QThread>
#include <QUrl>

namespace ormel::inst {

namespace {
// Fills the session's handler table with the interpreter's jumps and comparisons, the variable and
// progress switches, the messages and dialogs, and the system actions. A handler works on the
// instruction in S.Current, reads its options, and reports bad input by throwing EInstallError.
// Tests and dialogs read a pair of branch targets first and then jump to the first on success or
// the second otherwise. Results for later instructions stay in session variables such as VarGlb,
// VarDir, VarFile and VarRp, where the next writer overwrites them. RegisterAllInstructions has to
// run before a script can use these codes.
QString Skipped(const QString& S)
{
    return S + QStringLiteral(" (пропущено)");
}

// Orders by UTF-16 code unit, not by language or number: "10" comes before "9", and "B" before
// "a".
int CompareText(const QString& A, const QString& B)
{
    return A < B ? -1 : (A == B ? 0 : 1);
}

// AKind picks the test: 0 equal, -1 Param1 lower, 1 Param1 higher. The targets and options are
// read ahead of the try block, so their errors keep their own text.
void CompareValues(TSession& S, int AKind)
{
    auto T = S.ReadBranchTargets();
    bool Upper = S.OptionBool(QStringLiteral("UpperCase"), QStringLiteral("Опции сравнения указаны не верно!"), false);
    // Matched in any case; a type other than INTEGER or DATE is compared as text.
    QString Type = S.OptionStr(QStringLiteral("Type"), QStringLiteral("Тип значения указано не верно!"), "Text").toUpper();
    QString L = S.Current.Param1, R = S.Current.Param2;
    if (Upper)
        L = L.toUpper(), R = R.toUpper();
    try {
        int C = 0;
        if (Type == QLatin1String("INTEGER")) {
            bool A = false, B = false;
            // The values must fit 32 bits: "3000000000" fails toInt and raises the error instead
            // of being compared.
            int X = L.toInt(&A), Y = R.toInt(&B);
            if (!A || !B)
                throw EInstallError(QStringLiteral("Значение не является целым числом"));
            C = X < Y ? -1 : (X == Y ? 0 : 1);
        } else if (Type == QLatin1String("DATE")) {
            // Dates are read in the default locale's short format, so the same script text can be
            // valid under one locale and an error under another.
            QDate X = QLocale().toDate(L, QLocale::ShortFormat), Y = QLocale().toDate(R, QLocale::ShortFormat);
            if (!X.isValid() || !Y.isValid())
                throw EInstallError(QStringLiteral("Значение не является датой"));
            C = X < Y ? -1 : (X == Y ? 0 : 1);
        } else {
            C = CompareText(L, R);
        }
        // C is the order of Param1 against Param2. For 5 and 7 as integers C is -1, so AKind -1
        // takes the first target and the other two kinds the second.
        bool Hold = AKind == 0 ? C == 0 : (AKind < 0 ? C < 0 : C > 0);
        // The jump is inside the try block, so an EInstallError from an unusable target is also
        // reported as a comparison error.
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
        // Checked part by part, so an earlier difference wins: "1..2" against "2..2" gives -1 at
        // the first part, but against "1..3" it gives nullopt at the second.
        if (P.isEmpty() && Q.isEmpty())
            return std::nullopt;
        bool Ip = false, Iq = false;
        qlonglong Np = P.toLongLong(&Ip), Nq = Q.toLongLong(&Iq);
        // Numbers are compared as numbers, so 10 is above 9. If either part is not a number both
        // are compared as text; an empty part against "1" is therefore lower.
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
    // Blanks go from the list alone; Param1 is compared as it stands, with its case and blanks.
    L.remove(' ');
    QStringList Items = L.split(',');
    // An empty Param2 splits into one empty item, which is dropped here, so an empty Param1 is not
    // found in an empty list. In "a,,b" the middle empty item stays and does match it.
    if (!Items.isEmpty() && Items.last().isEmpty())
        Items.removeLast();
    S.JumpToTarget(Items.contains(S.Current.Param1) ? T.first : T.second);
}

// -28: the program was started with the switch Param1; its value goes to [VAR_GLB]
void TestCommandLineSwitch(TSession& S)
{
    S.Log(QStringLiteral("Проверка параметра коммандной строки"));
    // An empty name would be a prefix of any switch and match the first one.
    if (S.Current.Param1.isEmpty())
        throw EInstallError(QStringLiteral("Не указано имя параметра"));
    auto T = S.ReadBranchTargets();
    // Cleared before the search, so a switch that is absent or has no value does not leave an
    // older result behind.
    S.VarGlb.clear();
    bool Found = false;
    for (int I = 0; I < S.Args.size() && !Found; ++I) {
        const QString& A = S.Args[I];
        // The name is matched as a prefix in any case, which allows a value attached directly.
        // With Param1 "dir", "-DIRdata" gives "data", but "/directory" matches too and gives
        // "ectory". The first match ends the search.
        if ((A.startsWith('/') || A.startsWith('-')) && A.mid(1).startsWith(S.Current.Param1, Qt::CaseInsensitive)) {
            Found = true;
            QString Rest = A.mid(1 + S.Current.Param1.size());
            // With Param1 "dir", "/dir:data" gives "data", and "/dir:" gives an empty value
            // without looking at the next argument. The separate form "/dir data" takes the next
            // argument unless that starts with "/" or "-", so an absolute path has to be attached,
            // as in "/dir:/opt".
            if (!Rest.isEmpty())
                S.VarGlb = Rest.startsWith(':') ? Rest.mid(1) : Rest;
            else if (I + 1 < S.Args.size() && !S.Args[I + 1].startsWith('/') && !S.Args[I + 1].startsWith('-'))
                S.VarGlb = S.Args[I + 1];
        }
    }
    S.JumpToTarget(Found ? T.first : T.second);
}

// The handlers take the session as their own parameter S, which hides the outer one, so nothing
// here captures a reference to the session used for registering.
void RegisterControlInstructions(TSession& S)
{
    // Sets the label for errors and forgets the previous error, so that a -40 directly after this
    // sees no error.
    S.RegisterHandler(-26, [](TSession& S) {
        S.ErrorLabel = S.Current.Param1;
        S.ExceptionMessage.clear();
        S.ErrorFlag = false;
    });
    S.RegisterHandler(-40, [](TSession& S) { S.Branch(S.ErrorFlag); });
    S.RegisterHandler(-5, [](TSession& S) { S.JumpToTarget(S.Current.Param1); });
    // Position is null in a fresh session, so it is checked before it is written through; without
    // a position this instruction has no effect.
    S.RegisterHandler(-3, [](TSession& S) {
        if (S.Position)
            *S.Position = -10;
    });
    // Lets a script raise an error with its own text.
    S.RegisterHandler(-4, [](TSession& S) { throw EInstallError(S.Current.Param1); });
    // Any text other than "OK", in whatever case, marks the run's result as failed, an empty one
    // included.
    S.RegisterHandler(-24, [](TSession& S) { S.ResultOk = S.Current.Param1.toUpper() == QLatin1String("OK"); });
    // A name other than USER_ID is ignored without an error. The name and its values are compared
    // exactly, so "all" in lower case is an error.
    S.RegisterHandler(-27, [](TSession& S) {
        if (S.Current.Param1 != QLatin1String("USER_ID"))
            return;
        if (S.Current.Param2 == QLatin1String("CURRENT"))
            S.InstSettings.UserID = 0;
        else if (S.Current.Param2 == QLatin1String("ALL"))
            S.InstSettings.UserID = 1;
        else
            throw EInstallError(QStringLiteral("Неверно указаны параметры \"USER_ID\"."));
        // Called after UserID has its new value, and not reached when the value was refused.
        S.SelectUserFolders();
    });
    // Makes the handler for either the bar's position or its maximum. AMax is captured by value
    // because the handler outlives this call.
    auto Progress = [](bool AMax) {
        return [AMax](TSession& S) {
            // NEXT is passed on as -1, which the window takes as one step on for the position. A
            // script that writes -1 itself gets the same.
            int64_t V = -1;
            if (S.Current.Param1.toUpper() != QLatin1String("NEXT")) {
                bool Ok = false;
                V = S.Current.Param1.toInt(&Ok);
                if (!Ok)
                    throw EInstallError(QStringLiteral("Параметры обновления прогресс-бара указаны не верно!"));
            }
            S.Ui->UpdateProgress(!AMax, V);
        };
    };
    S.RegisterHandler(-20, Progress(false));
    S.RegisterHandler(-19, Progress(true));
    // The pairs of codes from here on are plain switches that keep their setting until the
    // opposite code runs. AutoProgress and UndoLogging start switched on, CombinedStatus off.
    S.RegisterHandler(-17, [](TSession& S) { S.AutoProgress = true; });
    S.RegisterHandler(-18, [](TSession& S) { S.AutoProgress = false; });
    S.RegisterHandler(-15, [](TSession& S) { S.UndoLogging = true; });
    S.RegisterHandler(-16, [](TSession& S) { S.UndoLogging = false; });
    S.RegisterHandler(-21, [](TSession& S) { S.Ui->UpdateProgressState(S.Current.Param1); });
    S.RegisterHandler(-22, [](TSession& S) { S.Ui->UpdateProgressStyle(S.Current.Param1); });
    S.RegisterHandler(-38, [](TSession& S) { S.CombinedStatus = true; });
    S.RegisterHandler(-39, [](TSession& S) { S.CombinedStatus = false; });
    S.RegisterHandler(-25, [](TSession& S) { S.SetUserVar(S.Current.Param1, S.Current.Param2); });
    // VarGlb is shared: the command line test (-28) and the text replacement (-34) write it as
    // well, so a value needed later must be copied before those run.
    S.RegisterHandler(-2, [](TSession& S) { S.VarGlb = S.Current.Param1; });
    S.RegisterHandler(-12, [](TSession& S) { CompareValues(S, 0); });
    S.RegisterHandler(-13, [](TSession& S) { CompareValues(S, -1); });
    S.RegisterHandler(-14, [](TSession& S) { CompareValues(S, 1); });
    // Makes the handlers for equal, lower and higher, with the same meaning of AKind as in
    // CompareValues.
    auto Version = [](int AKind) {
        return [AKind](TSession& S) {
            auto T = S.ReadBranchTargets();
            auto C = CompareVersions(S.Current.Param1, S.Current.Param2);
            // Versions that cannot be compared make no jump at all, neither to the first target
            // nor to the second.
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

// "a||b" is three items, "a|" one, "" none
QStringList SplitBarList(const QString& AText)
{
    if (AText.isEmpty())
        return {};
    QStringList L = AText.split('|');
    // Just one empty item is taken off the end, so "a||" still gives two items, "a" and an empty
    // one.
    if (L.last().isEmpty())
        L.removeLast();
    return L;
}

namespace {
// Gives the list exactly ACount items by adding empty texts or cutting the end, so that lists
// written side by side in a script can be indexed together.
QStringList FittedTo(QStringList AList, qsizetype ACount)
{
    while (AList.size() < ACount)
        AList << QString();
    return AList.mid(0, ACount);
}

// the open/save dialog's flags a script may switch, with their defaults
const struct {
    // Serves both as the option's key in the script and as the flag's name handed to the window.
    const char* Name;
    // Applies when the script does not give the option, so a flag that is true here stays on until
    // a script switches it off.
    bool Default;
} kFileDialogFlags[] = {{"ReadOnly", false}, {"OverwritePrompt", false}, {"HideReadOnly", true}, {"NoChangeDir", false},
    {"ShowHelp", false}, {"NoValidate", false}, {"AllowMultiSelect", false}, {"PathMustExist", false}, {"FileMustExist", false},
    {"CreatePrompt", false}, {"ShareAware", false}, {"NoReadOnlyReturn", false}, {"NoTestFileCreate", false},
    {"NoNetworkButton", false}, {"NoLongNames", false}, {"OldStyleDialog", false}, {"NoDereferenceLinks", false},
    {"EnableIncludeNotify", false}, {"EnableSizing", true}, {"DontAddToRecent", false}, {"ForceShowHidden", false},
    {"ExNoPlacesBar", false}};

void Exec_DirSelectDialog(TSession& S)
{
    S.Log(QStringLiteral("Показ диалогового окна выбора папки..."));
    const QString Fail = QStringLiteral("Параметры отображения диалога выбора папки указаны не верно");
    TFileDlgParams P;
    P.Kind = 0;
    P.Title = S.Current.Param1;
    // These names are option keys and flag names at once, and each one is off by default.
    for (const char* Flag : {"NewFolder", "ShowEdit", "ShowShares", "ShowFiles", "ValidateDir"})
        if (S.OptionBool(QLatin1String(Flag), Fail, false))
            P.Flags << QLatin1String(Flag);
    P.InitialDir = S.OptionStr(QStringLiteral("Directory"), Fail, QString());
    // Read before the dialog opens, so an error in the targets shows up before the user is asked
    // to choose anything.
    auto T = S.ReadBranchTargets();
    QStringList R = S.Ui->FileDialog(P);
    // On cancel VarDir keeps the folder of an earlier dialog; scripts tell the two cases apart by
    // the branch taken.
    if (!R.isEmpty())
        S.VarDir = R.first();
    S.JumpToTarget(R.isEmpty() ? T.second : T.first);
}

void Exec_FileOpenSaveDialog(TSession& S, bool AOpen)
{
    S.Log(QStringLiteral("Показ диалогового окна открытия файла..."));
    const QString Fail = QStringLiteral("Параметры отображения диалога открытия файла указаны не верно");
    TFileDlgParams P;
    P.Kind = AOpen ? 1 : 2;
    P.Title = S.Current.Param1;
    P.Filter = S.Current.Param2;
    P.InitialDir = S.OptionStr(QStringLiteral("InitialDir"), Fail, QString());
    P.DefaultExt = S.OptionStr(QStringLiteral("DefaultExt"), Fail, QString());
    P.FileName = S.OptionStr(QStringLiteral("FileName"), Fail, QString());
    // The filter number is 1-based, so zero or a negative number from the script is raised to 1.
    P.FilterIndex = qMax(1, S.OptionSmallInt(QStringLiteral("FilterIndex"), Fail, 1));
    for (const auto& F : kFileDialogFlags)
        if (S.OptionBool(QLatin1String(F.Name), Fail, F.Default))
            P.Flags << QLatin1String(F.Name);
    auto T = S.ReadBranchTargets();
    QStringList R = S.Ui->FileDialog(P);
    // Several chosen files become one text separated by commas; a cancelled dialog leaves VarFile
    // unchanged.
    if (!R.isEmpty())
        S.VarFile = R.join(',');
    S.JumpToTarget(R.isEmpty() ? T.second : T.first);
}

void ShowTaskDialog(TSession& S)
{
    S.Log(QStringLiteral("Показ диалогового сообщения пользователю"));
    const QString Fail = QStringLiteral("Опции показа диалогового сообщения заполнены не верно");
    TTaskDlgParams P;
    P.Title = S.Current.Param1;
    P.Message = S.Current.Param2;
    P.DlgIcon = S.OptionSmallInt(QStringLiteral("DlgType"), Fail, 0);
    // A list such as "Yes|No" gives two buttons, numbered 1 and 2; without the option there is a
    // single OK button.
    P.ButtonCaptions = SplitBarList(S.OptionStr(QStringLiteral("Btns"), Fail, QStringLiteral("OK")));
    P.DefaultButtonIndex = S.OptionSmallInt(QStringLiteral("DefBtnIdx"), Fail, 1);
    P.ExpandedText = S.OptionStr(QStringLiteral("ExpText"), Fail, QString());
    P.ExpandButtonCaption = S.OptionStr(QStringLiteral("ExpBtnCaption"), Fail, QString());
    P.Caption = S.OptionStr(QStringLiteral("DlgCaption"), Fail, QString());
    // The caption falls back in two steps: first to the installer's own dialog caption, then to
    // the application's name.
    if (P.Caption.isEmpty())
        P.Caption = S.InstInfo.DlgCaption.isEmpty() ? S.InstInfo.AppName : S.InstInfo.DlgCaption;
    P.FooterIcon = S.OptionSmallInt(QStringLiteral("FooterIcon"), Fail, 0);
    P.FooterText = S.OptionStr(QStringLiteral("FooterText"), Fail, QString());
    auto T = S.ReadBranchTargets();
    int Pressed = S.Ui->TaskMessageDlg(P);
    // Stored as text on both branches: "0" when the dialog was closed without a button. The branch
    // tells just whether a button was pressed; which one it was has to be read from this variable.
    S.VarLastTskBtn = QString::number(Pressed);
    S.JumpToTarget(Pressed >= 1 ? T.first : T.second);
}

void ShowInputBox(TSession& S)
{
    S.Log(QStringLiteral("Показ окна ввода"));
    const QString Fail = QStringLiteral("Опции показа диалогового сообщения заполнены не верно");
    // The number of prompts rules the dialog. With prompts "Name|City" and values "Ann", the
    // values become "Ann" and an empty text.
    QStringList Prompts = SplitBarList(S.Current.Param2);
    QStringList Values = FittedTo(SplitBarList(S.OptionStr(QStringLiteral("Values"), Fail, QString())), Prompts.size());
    QStringList Formats = FittedTo(SplitBarList(S.OptionStr(QStringLiteral("Formats"), Fail, QString())), Prompts.size());
    auto T = S.ReadBranchTargets();
    bool Ok = S.Ui->ShowInputBox(S.Current.Param1, Prompts, Formats, Values);
    // Fitted again because the window may hand back another number of values. A cancelled box
    // leaves the earlier InputTexts in place.
    if (Ok)
        S.InputTexts = FittedTo(Values, Prompts.size());
    S.JumpToTarget(Ok ? T.first : T.second);
}

// Turns the script's word, in any case, into the icon number that MessageBox expects; an empty or
// unknown word means no icon.
int MessageKind(const QString& ADlgType)
{
    QString T = ADlgType.toUpper();
    if (T == QLatin1String("WARNING"))
        return 1;
    if (T == QLatin1String("ERROR"))
        return 2;
    if (T == QLatin1String("INFORMATION"))
        return 3;
    if (T == QLatin1String("CONFIRMATION"))
        return 4;
    return 0;
}
} // namespace

// Goes through the fields in prompt order and stops at the first failure, so the caller gets one
// message at a time and the index of the field concerned.
std::optional<TInputCheck> CheckInputValues(const QStringList& APrompts, const QStringList& AFormats, const QStringList& AValues)
{
    const QString Needed = QStringLiteral("Необходимо указать значение в поле \"%1\"!");
    for (int I = 0; I < APrompts.size(); ++I) {
        // value() gives an empty text past the end of a list, so a missing format means no check
        // and a missing value counts as empty.
        QString F = AFormats.value(I).toUpper(), V = AValues.value(I), P = APrompts[I];
        // R looks for a value at all and E for one that is not just blanks: "  " passes R but
        // fails E.
        if (F.contains('R') && V.isEmpty())
            return TInputCheck {I, QStringLiteral("Пропущено значение"), Needed.arg(P)};
        if (F.contains('E') && V.trimmed().isEmpty())
            return TInputCheck {I, QStringLiteral("Пустое значение"), Needed.arg(P)};
        // An optional field left empty passes; the number and date checks apply to text that was
        // entered.
        if (V.isEmpty())
            continue;
        const QString Bad = QStringLiteral("Поле \"%1\" имеет неверное значение. ").arg(P);
        bool Ok = true;
        if (F.contains('F')) {
            QLocale().toDouble(V, &Ok);
            if (!Ok)
                return TInputCheck {I, QStringLiteral("Неверное значение"),
                    Bad + QStringLiteral("Поле может содержать только числовое значение с плавающей запятой!")};
        } else if (F.contains('I')) {
            V.trimmed().toLongLong(&Ok);
            if (!Ok)
                return TInputCheck {
                    I, QStringLiteral("Неверное значение"), Bad + QStringLiteral("Поле может содержать только целое число!")};
        } else if (F.contains('D')) {
            // Either the short or the long date format of the locale is enough.
            if (!QLocale().toDate(V.trimmed(), QLocale::ShortFormat).isValid()
                && !QLocale().toDate(V.trimmed(), QLocale::LongFormat).isValid())
                return TInputCheck {
                    I, QStringLiteral("Неверное значение"), Bad + QStringLiteral("Поле может содержать значение даты!")};
        }
    }
    return std::nullopt;
}

// The log and status codes go straight to the window, while the dialogs that branch have functions
// of their own.
void RegisterDialogInstructions(TSession& S)
{
    S.RegisterHandler(-11, [](TSession& S) { S.Log(S.Current.Param1); });
    // Codes -10 and -33 differ in which status line they set, the ordinary or the main one; both
    // also write the text to the log.
    S.RegisterHandler(-10, [](TSession& S) { S.Status(S.Current.Param1, false, true); });
    S.RegisterHandler(-33, [](TSession& S) { S.Status(S.Current.Param1, true, true); });
    S.RegisterHandler(-8, [](TSession& S) {
        S.Log(QStringLiteral("Показ сообщения пользователю: \"%1\"").arg(S.Current.Param1));
        // The text is in the log already, so silent level 2 loses nothing but the message itself.
        if (S.SilentLevel != 2)
            S.Ui->ShowMessage(S.Current.Param1, false);
    });
    S.RegisterHandler(-7, [](TSession& S) {
        S.Log(QStringLiteral("Показ диалогового сообщения пользователю: \"%1\"").arg(S.Current.Param1));
        QString Type = S.OptionStr(
            QStringLiteral("DlgType"), QStringLiteral("Опции показа диалогового сообщения заполнены не верно"), QString());
        // There is a single OK button, so the answer is not used and the script makes no branch
        // here.
        S.Ui->MessageBox(S.Current.Param1, MessageKind(Type), IInstallUi::bOk);
    });
    S.RegisterHandler(-36, ShowTaskDialog);
    S.RegisterHandler(-37, ShowInputBox);
    S.RegisterHandler(115, Exec_DirSelectDialog);
    S.RegisterHandler(211, [](TSession& S) { Exec_FileOpenSaveDialog(S, true); });
    S.RegisterHandler(212, [](TSession& S) { Exec_FileOpenSaveDialog(S, false); });
}

void RegisterSystemInstructions(TSession& S)
{
    S.RegisterHandler(-9, [](TSession& S) {
        S.Log(QStringLiteral("Ожидание %1 мс").arg(S.Current.Param1));
        bool Ok = false;
        // The wait blocks the install thread, and a count that is not a 32-bit integer is an
        // error.
        int Ms = S.Current.Param1.toInt(&Ok);
        if (!Ok)
            throw EInstallError(QStringLiteral("Не верно указано время ожидания"));
        // a negative count would wait for ever on the original; here it waits not at all
        QThread::msleep(ulong(qMax(0, Ms)));
    });
    // Lets a script add an undo record of its own, beside those written by the instructions.
    S.RegisterHandler(-6, [](TSession& S) {
        const QString Fail = QStringLiteral("Опции записи инструкции заполнены неверно");
        bool Ok = false;
        // Base 10 is fixed, so "0x10" is refused; blanks around the number are allowed.
        int Code = S.Current.Param1.trimmed().toInt(&Ok, 10);
        if (!Ok)
            throw EInstallError(QStringLiteral("Ошибка при записи инструкции. Доп. информация: ") + Fail);
        // a script writes the undo instruction's own options with ":" for ";"
        QString Options = S.OptionStr(QStringLiteral("Options"), Fail, QString()).replace(':', ';');
        // Param1 of this instruction holds the code to record, so the recorded instruction's own
        // two parameters come from options.
        S.LogUndo(Code, S.OptionStr(QStringLiteral("Param1"), Fail, QString()),
            S.OptionStr(QStringLiteral("Param2"), Fail, QString()), Options);
    });
    S.RegisterHandler(-34, [](TSession& S) {
        const QString Fail = QStringLiteral("Параметры замены указаны не верно.");
        QString Old = S.OptionStr(QStringLiteral("OldValue"), Fail, QString());
        QString New = S.OptionStr(QStringLiteral("NewValue"), Fail, QString());
        // Without options each occurrence is replaced, whatever its case.
        bool ReplaceAll = S.OptionBool(QStringLiteral("ReplaceAll"), Fail, true);
        bool UseIgnoreCase = S.OptionBool(QStringLiteral("UseIgnoreCase"), Fail, true);
        QString R = S.Current.Param1;
        Qt::CaseSensitivity Cs = UseIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // QString::replace with an empty search text would put New between the characters, so an
        // empty OldValue leaves the text as it is.
        if (!Old.isEmpty()) {
            if (ReplaceAll) {
                R.replace(Old, New, Cs);
            } else {
                // Replaces the first occurrence alone: "a" to "x" in "banana" gives "bxnana",
                // against "bxnxnx" with ReplaceAll.
                qsizetype At = R.indexOf(Old, 0, Cs);
                if (At >= 0)
                    R.replace(At, Old.size(), New);
            }
        }
        // Set even when nothing was replaced, so the script can go on with VarGlb in either case.
        S.VarGlb = R;
    });
    S.RegisterHandler(400, [](TSession& S) {
        S.Log(QStringLiteral("Открытие вэб-страницы %1").arg(S.Current.Param1));
        // only a web page: another scheme would run whatever program claims it, as root too
        const auto Url = OpenableUrl(
            S.Current.Param1.contains(QLatin1String("://")) ? S.Current.Param1 : "http://" + S.Current.Param1, false);
        // A refused address is logged and the script goes on. The environment variable counts as
        // set even when its value is empty.
        if (!Url)
            S.Log(Skipped(QStringLiteral("Открытие веб-страницы: адрес не является адресом веб-страницы")));
        else if (qEnvironmentVariableIsSet("ORMEL_INSTALLER_NO_OPEN"))
            S.Log(Skipped(QStringLiteral("Открытие веб-страницы")));
        else
            QDesktopServices::openUrl(*Url);
    });
    // desktops here watch their menu and association folders themselves
    S.RegisterHandler(700, [](TSession& S) { S.Log(QStringLiteral("Обновление рабочего стола...")); });
    // X11 window lookup by class and title is not something this program can do portably
    S.RegisterHandler(701, [](TSession& S) { S.Log(Skipped(QStringLiteral("Ожидание закрытия окна..."))); });
    S.RegisterHandler(702, [](TSession& S) {
        // The result is dropped: the option is read so that a malformed TimeOut is still reported.
        S.OptionInt(QStringLiteral("TimeOut"), QStringLiteral("Опции ожидания окна указаны не верно"), 0);
        S.Log(Skipped(QStringLiteral("Ожидание окна...")));
    });
    for (int Code : {703, 704})
        S.RegisterHandler(Code, [Code](TSession& S) {
            QString Verb = Code == 703 ? QStringLiteral("poweroff") : QStringLiteral("reboot");
            // a test or a package built for a shared machine must not power it off by accident
            if (!S.OptionBool(QStringLiteral("Force"), QString(), false)) {
                S.Log(Skipped(Code == 703 ? QStringLiteral("Выключение компьютера") : QStringLiteral("Перезагрузка компьютера")));
                return;
            }
            // Started detached, so the command does not depend on the installer staying alive; its
            // outcome is not checked.
            QProcess::startDetached(QStringLiteral("systemctl"), {Verb});
        });
    // this system has no restore points: the path of a restore service that is switched off
    S.RegisterHandler(705, [](TSession& S) {
        S.Log(QStringLiteral("Создание точки восстановления..."));
        bool Ok = false;
        // The type is checked for being a number although no point is made, so a faulty script
        // fails here as well.
        S.Current.Param2.toInt(&Ok);
        if (!Ok)
            throw EInstallError(QStringLiteral("Неверный тип точки восстановления"));
        // Marks that a start was made: 706 and 707 test VarRp for empty or "-1" to choose between
        // their two log texts.
        S.VarRp = QStringLiteral("0");
        S.Log(QStringLiteral("... пропущено, поскольку сервис не активирован"));
    });
    for (int Code : {706, 707})
        S.RegisterHandler(Code, [Code](TSession& S) {
            S.Log(Code == 706 ? QStringLiteral("Завершение создания точки восстановления...")
                              : QStringLiteral("Отмена создания точки восстановления..."));
            bool Ok = true;
            // Just the finishing code 706 carries a number to check; for the cancelling code 707
            // Ok keeps its initial true.
            if (Code == 706)
                S.Current.Param1.toInt(&Ok);
            if (!Ok)
                throw EInstallError(QStringLiteral("Неверный тип точки восстановления"));
            if (S.VarRp.isEmpty() || S.VarRp == QLatin1String("-1"))
                S.Log(QStringLiteral("... пропущено, поскольку не выполнено начало создания точки восстановления"));
            else
                S.Log(QStringLiteral("... отменено, поскольку сервис не активирован"));
        });
    S.RegisterHandler(708, [](TSession& S) {
        S.Log(QStringLiteral("Удаление точки восстановления (код %1)...").arg(S.Current.Param1));
        bool Ok = false;
        S.Current.Param1.toLongLong(&Ok);
        if (!Ok)
            throw EInstallError(QStringLiteral("Неверный код точки восстановления"));
        // A well-formed number ends in an error too, since there are no restore points here to
        // delete.
        throw EInstallError(QStringLiteral("Указанная точка восстановления не существует или не может быть удалена"));
    });
    S.RegisterHandler(709, [](TSession& S) {
        S.Log(QStringLiteral("Установка значения переменной окружения..."));
        // Changes the environment of this process, which programs it starts later inherit; the
        // user's other sessions do not see it. An empty name is skipped without an error.
        if (!S.Current.Param1.isEmpty())
            qputenv(S.Current.Param1.toLocal8Bit().constData(), S.Current.Param2.toLocal8Bit());
    });
    S.RegisterHandler(710, [](TSession& S) {
        S.Log(QStringLiteral("Получение значения переменной окружения..."));
        // A variable that is not set gives an empty text, which the script cannot tell from one
        // set to nothing.
        S.VarWin = qEnvironmentVariable(S.Current.Param1.toLocal8Bit().constData());
    });
}

// Registration assigns by code, so if two families used the same code the later call in this list
// would win.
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
