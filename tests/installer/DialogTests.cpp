// The message, dialog and system instructions against a recording window: what each hands the window,
// and what the script does with the answer.
#include "InstallerTestKit.h"

using namespace ormel::inst;
using namespace ormel::inst::test;

namespace {
// the script goes to "yes" or "no" after the instruction and logs which
QStringList Branching(const QString& ALine)
{
    // The -3 ends the script after the "yes" part; without it that run would go on into the "no"
    // part and the last log line would read "no" either way.
    return {ALine, "-23 \"yes\"", "-11 \"yes\"", "-3", "-23 \"no\"", "-11 \"no\""};
}
} // namespace

// The window's answer is kept in VarLastTskBtn as text and picks the branch: 2 and 1 go to IfTrue,
// 0 goes to IfFalse.
TEST(InstallerDialogs, TaskDialogHandsOverItsOptionsAndBranchesOnTheAnswer)
{
    struct {
        int Answer;
        const char* Var;
        const char* Went;
    } Cases[] = {{2, "2", "yes"}, {1, "1", "yes"}, {0, "0", "no"}};
    for (const auto& C : Cases) {
        TTestSession T;
        T.S->InstInfo.AppName = "Проба";
        T.Ui.TaskAnswer = C.Answer;
        T.Run(Branching("-36 \"Заголовок\" \"Текст\" \"Btns=Да|Нет;DefBtnIdx=5;DlgType=-6;FooterIcon=3;FooterText=Подвал;"
                        "ExpText=Подробно;ExpBtnCaption=Ещё;IfTrue=yes;IfFalse=no;\""));
        EXPECT_EQ(T.S->VarLastTskBtn, C.Var);
        EXPECT_EQ(T.Ui.Log.last(), C.Went) << C.Answer;
        const TTaskDlgParams& P = T.Ui.Task;
        EXPECT_EQ(P.Title, "Заголовок");
        EXPECT_EQ(P.Message, "Текст");
        EXPECT_EQ(P.ButtonCaptions, QStringList({"Да", "Нет"}));
        EXPECT_EQ(P.DefaultButtonIndex, 5) << "a default outside the buttons is not corrected";
        EXPECT_EQ(P.DlgIcon, -6);
        EXPECT_EQ(P.FooterIcon, 3);
        EXPECT_EQ(P.FooterText, "Подвал");
        EXPECT_EQ(P.ExpandedText, "Подробно");
        EXPECT_EQ(P.ExpandButtonCaption, "Ещё");
        EXPECT_EQ(P.Caption, "Проба") << "no DlgCaption: the application's title";
    }
    TTestSession T;
    // With neither Btns nor an answer set, the window gets the one caption "OK" and the script
    // sees button 1; DlgCaption now takes the place of the application's title.
    T.Run({"-36 \"\" \"Текст\" \"DlgCaption=Окно;\""});
    EXPECT_EQ(T.Ui.Task.ButtonCaptions, QStringList({"OK"}));
    EXPECT_EQ(T.Ui.Task.Caption, "Окно");
    EXPECT_EQ(T.S->VarLastTskBtn, "1");
    EXPECT_THROW(T.Run({"-36 \"\" \"\" \"DefBtnIdx=два;\""}), EInstallError);
}

TEST(InstallerDialogs, BarListsAndTheInputBox)
{
    // An empty item in the middle keeps its place, while a trailing bar adds no item: "a|" is one
    // item, not two.
    EXPECT_EQ(SplitBarList("a||b"), QStringList({"a", "", "b"}));
    EXPECT_EQ(SplitBarList("a|"), QStringList({"a"}));
    EXPECT_TRUE(SplitBarList("").isEmpty());

    TTestSession T;
    T.Ui.InputAnswers = {"srv", "postgres", "секрет"};
    T.Run(Branching("-37 \"Подключение\" \"Сервер:|Логин:|Пароль:\" \"Values=localhost|postgres;Formats=R|E|P;"
                    "IfTrue=yes;IfFalse=no;\""));
    EXPECT_EQ(T.Ui.InputShown, QStringList({"localhost", "postgres", ""})) << "the third edit starts empty";
    EXPECT_EQ(T.Ui.InputFormats, QStringList({"R", "E", "P"}));
    EXPECT_EQ(T.Ui.Log.last(), "yes");
    // [VAR_INPUTTEXT] gives the answers joined by "|", and a number after the name picks one of
    // them counted from 1, so 3 is the last one typed.
    EXPECT_EQ(T.S->Prepare("[VAR_INPUTTEXT]"), "srv|postgres|секрет");
    EXPECT_EQ(T.S->Prepare("[VAR_INPUTTEXT3]"), "секрет");
    // No answers stand for a cancelled box: the script goes to IfFalse and the stored answers are
    // not touched, so "srv" is still there from the three-field box.
    T.Ui.InputAnswers.clear();
    T.Run(Branching("-37 \"Ещё\" \"Одно:\" \"IfTrue=yes;IfFalse=no;\""));
    EXPECT_EQ(T.Ui.Log.last(), "no");
    EXPECT_EQ(T.S->Prepare("[VAR_INPUTTEXT1]"), "srv") << "a cancelled box keeps the earlier values";
}

TEST(InstallerDialogs, InputChecksStopAtTheFirstBadField)
{
    // Field counts from 0 and is -1, with a null Title, where the values must pass. Blanks satisfy
    // "R" but not "E"; an empty value passes under "I", "F" and "P"; a lower-case "i" is checked
    // like "I"; 31 February has the form of a date but is none.
    struct {
        QStringList Formats, Values;
        int Field;
        const char* Title;
    } Cases[] = {
        {{"R", "R"}, {"a", ""}, 1, "Пропущено значение"},
        {{"E"}, {"   "}, 0, "Пустое значение"},
        {{"R"}, {"   "}, -1, nullptr},
        {{"I", "F"}, {"12", "1,5x"}, 1, "Неверное значение"},
        {{"IF"}, {"abc"}, 0, "Неверное значение"},
        {{"D"}, {"31.02.2026"}, 0, "Неверное значение"},
        {{"P", "i"}, {"", "x"}, 1, "Неверное значение"},
        {{"F", "I"}, {"", ""}, -1, nullptr},
    };
    // The default locale belongs to the whole process. It is fixed to Russian so that the outcome
    // does not hang on the machine's settings, and the last line of the test puts the system's
    // back.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    for (const auto& C : Cases) {
        QStringList Prompts;
        for (int I = 0; I < C.Values.size(); ++I)
            Prompts << QStringLiteral("Поле%1").arg(I + 1);
        auto R = CheckInputValues(Prompts, C.Formats, C.Values);
        if (!C.Title) {
            EXPECT_FALSE(R.has_value()) << C.Values.join('|').toStdString();
            continue;
        }
        ASSERT_TRUE(R.has_value()) << C.Values.join('|').toStdString();
        EXPECT_EQ(R->Field, C.Field);
        EXPECT_EQ(R->Title, C.Title);
        EXPECT_TRUE(R->Text.contains(QStringLiteral("\"Поле%1\"").arg(C.Field + 1))) << R->Text.toStdString();
    }
    EXPECT_EQ(CheckInputValues({"Сумма"}, {"F"}, {"1x"})->Text,
        "Поле \"Сумма\" имеет неверное значение. Поле может содержать только числовое значение с плавающей запятой!");
    EXPECT_EQ(CheckInputValues({"Имя"}, {"R"}, {""})->Text, "Необходимо указать значение в поле \"Имя\"!");
    QLocale::setDefault(QLocale::system());
}

TEST(InstallerDialogs, MessagesStatusAndSilence)
{
    TTestSession T;
    // The names in DlgType become numbers for the window: "warning" 1, "Confirmation" 4 and
    // "Other" 0. The -1 in the expected list belongs to the -8 message, which has no kind.
    T.Run({"-10 \"деталь\"", "-33 \"главное\"", "-8 \"привет\"", "-7 \"осторожно\" \"\" \"DlgType=warning;\"",
        "-7 \"вопрос\" \"\" \"DlgType=Confirmation;\"", "-7 \"просто\" \"\" \"DlgType=Other;\""});
    EXPECT_EQ(T.Ui.Status, QStringList({"деталь", "главное"}));
    EXPECT_TRUE(T.Ui.Log.contains("деталь") && T.Ui.Log.contains("главное")) << "both status lines are logged";
    EXPECT_TRUE(T.Ui.Log.contains("Показ сообщения пользователю: \"привет\""));
    EXPECT_EQ(T.Ui.Messages, QStringList({"привет", "осторожно", "вопрос", "просто"}));
    EXPECT_EQ(T.Ui.Kinds, QList<int>({-1, 1, 4, 0})) << "-8 is a plain message, -7 a box of its kind";
    TTestSession V;
    V.S->SilentLevel = 2;
    V.Run({"-8 \"привет\"", "-7 \"всё равно\""});
    EXPECT_EQ(V.Ui.Messages, QStringList({"всё равно"})) << "very silent: -8 only logs, -7 still shows";
    EXPECT_TRUE(V.Ui.Log.contains("Показ сообщения пользователю: \"привет\""));
}

TEST(InstallerDialogs, FolderAndFileDialogs)
{
    TTestSession T;
    T.S->VarDir = "before";
    // FileAnswer is still empty here, which the window gives back as a cancel, so VarDir must keep
    // the value set above.
    T.Run(Branching("115 \"Папка\" \"\" \"Directory=/srv;NewFolder=Yes;IfTrue=yes;IfFalse=no;\""));
    EXPECT_EQ(T.Ui.Log.last(), "no");
    EXPECT_EQ(T.S->VarDir, "before") << "a cancelled folder dialog leaves VAR_DIR";
    EXPECT_EQ(T.Ui.File.Kind, 0);
    EXPECT_EQ(T.Ui.File.InitialDir, "/srv");
    EXPECT_EQ(T.Ui.File.Flags, QSet<QString>({"NewFolder"}));

    T.Ui.FileAnswer = {"/d/a.txt", "/d/b.txt", "/d/c.txt"};
    // EnableSizing is on unless the script says No, and HideReadOnly arrives without being named.
    // Several chosen files are joined with commas into VarFile.
    T.Run(Branching("211 \"Файлы\" \"Текст|*.txt|Все|*.*\" \"AllowMultiSelect=Yes;FilterIndex=0;EnableSizing=No;"
                    "InitialDir=/d;IfTrue=yes;IfFalse=no;\""));
    EXPECT_EQ(T.Ui.Log.last(), "yes");
    EXPECT_EQ(T.S->VarFile, "/d/a.txt,/d/b.txt,/d/c.txt");
    EXPECT_EQ(T.Ui.File.Kind, 1);
    EXPECT_EQ(T.Ui.File.Filter, "Текст|*.txt|Все|*.*");
    EXPECT_EQ(T.Ui.File.FilterIndex, 1) << "a filter index below 1 becomes 1";
    EXPECT_EQ(T.Ui.File.Flags, QSet<QString>({"AllowMultiSelect", "HideReadOnly"})) << "two flags default on";
    T.Ui.FileAnswer.clear();
    // The three dialogs fill the same record in the window, told apart by Kind: 0 folder, 1 open,
    // 2 save.
    T.Run(Branching("212 \"Сохранить\" \"\" \"FileName=x.ini;DefaultExt=ini;OverwritePrompt=Yes;IfTrue=yes;IfFalse=no;\""));
    EXPECT_EQ(T.Ui.Log.last(), "no");
    EXPECT_EQ(T.S->VarFile, "/d/a.txt,/d/b.txt,/d/c.txt") << "a cancelled save dialog leaves VAR_FILE";
    EXPECT_EQ(T.Ui.File.Kind, 2);
    EXPECT_EQ(T.Ui.File.FileName, "x.ini");
    EXPECT_EQ(T.Ui.File.DefaultExt, "ini");
    EXPECT_TRUE(T.Ui.File.Flags.contains("OverwritePrompt"));
}

TEST(InstallerSystem, ReplaceUndoRecordsAndRestorePoints)
{
    // Without further options every match goes and case does not matter: "a-a-A" becomes "x-x-x".
    // ReplaceAll=No stops after the first match; UseIgnoreCase=No leaves the capital A, or takes
    // it alone when OldValue is "A".
    struct {
        const char* Options;
        const char* Result;
    } Replace[] = {{"OldValue=a;NewValue=x;", "x-x-x"}, {"OldValue=a;NewValue=x;ReplaceAll=No;", "x-a-A"},
        {"OldValue=a;NewValue=x;UseIgnoreCase=No;", "x-x-A"}, {"OldValue=A;NewValue=x;UseIgnoreCase=No;", "a-a-x"},
        {"OldValue=A;NewValue=x;", "x-x-x"}};
    for (const auto& C : Replace) {
        TTestSession T;
        T.Run({QStringLiteral("-34 \"a-a-A\" \"\" \"%1\"").arg(C.Options)});
        EXPECT_EQ(T.S->VarGlb, C.Result) << C.Options;
    }
    TTestSession T;
    QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
    T.S->OpenUndoLog();
    // 706 stands on both sides of 705 because its log line depends on it: before a 705 no restore
    // point was begun, after one the service is found inactive. The unset variable comes last so
    // that the final log line is its own.
    T.Run({"-6 \"0300\" \"\" \"Param1=ormhost;Options=Force=Yes:Wait=No;\"", "706 \"0\"", "707", "705 \"точка\" \"0\"",
        "706 \"0\"", "710 \"ORMEL_SURELY_UNSET_VARIABLE\""});
    EXPECT_TRUE(T.Ui.Log.contains("... пропущено, поскольку не выполнено начало создания точки восстановления"));
    EXPECT_TRUE(T.Ui.Log.contains("... пропущено, поскольку сервис не активирован"));
    EXPECT_EQ(T.Ui.Log.last(), "Получение значения переменной окружения...");
    EXPECT_TRUE(T.Ui.Log.contains("... отменено, поскольку сервис не активирован")) << "after a 705 the finish asks again";
    EXPECT_TRUE(T.S->VarWin.isEmpty());
    T.S->FinishUndoLog(T.Path("undo.dat"));
    QByteArray U = ReadFile(T.Path("undo.dat"));
    // The size also shows that the restore point steps and 710 wrote no record. The instruction's
    // record stands first in the file, so cutting off one record length gives it.
    ASSERT_EQ(U.size(), 2 * kUndoRecordSize) << "the instruction's record and the log's own";
    TInstructionRecord R = DecodeUndoRecord(U.left(kUndoRecordSize));
    EXPECT_EQ(R.Instr, 300);
    EXPECT_EQ(R.Param1, "ormhost");
    EXPECT_EQ(R.Options, "Force=Yes;Wait=No") << "\":\" between the undo instruction's options becomes \";\"";
    for (const char* Bad : {"708 \"abc\"", "705 \"точка\" \"x\"", "-9 \"много\""})
        EXPECT_THROW(T.Run({Bad}), EInstallError) << Bad;
}
