// The runner and dispatcher, the variables, the options and conditions, the undo log and the file
// routines.
#include "InstallerTestKit.h"

#include <QFileInfo>

using namespace ormel::inst;
using namespace ormel::inst::test;

TEST(InstallerRunner, ErrorLabelCatchesOnceAndTheRunGoesOn)
{
    TTestSession T;
    // -26 names the label to go to on failure and -4 raises one. The run resumes at -23 "L1", so
    // the line between is passed over.
    T.Run({"-26 \"L1\"", "-4 \"x\"", "-11 \"skipped\"", "-23 \"L1\"", "-11 \"after\""});
    EXPECT_EQ(T.Ui.Errors, QStringList {"Ошибка: x"});
    EXPECT_EQ(T.Ui.Log, QStringList {"after"});
    // The log entry carries the prefix "Ошибка: ", while the session keeps the bare text. The
    // error flag stays set although the failure was caught.
    EXPECT_EQ(T.S->ExceptionMessage, "x");
    EXPECT_TRUE(T.S->ErrorFlag);
    // the label is used once: a second failure ends the run
    TTestSession U;
    EXPECT_THROW(U.Run({"-26 \"L1\"", "-4 \"x\"", "-23 \"L1\"", "-4 \"y\""}), EInstallError);
}

TEST(InstallerRunner, JumpsAndStops)
{
    // A null Error means the script must finish with exactly this Log. Positions count from 1, so
    // "3" runs the third line, while "0" just goes on to the next. In the -13 case Type=Integer
    // matters: as numbers 9 is below 10, but as text "9" sorts after "10".
    struct {
        QStringList Script;
        QStringList Log;
        const char* Error;
    } Cases[] = {
        {{"-5 \"99\""}, {}, "Указаная позиция не существует"},
        {{"-5 \"nowhere\""}, {}, "Не верно задана конечная точка (nowhere)"},
        {{"-5 \"3\"", "-11 \"two\"", "-11 \"three\""}, {"three"}, nullptr},
        {{"-5 \"0\"", "-11 \"next\""}, {"next"}, nullptr},
        {{"-11 \"a\"", "-3", "-11 \"b\""}, {"a"}, nullptr},
        {{"-12 \"a\" \"a\" \"IfTrue=T;\"", "-11 \"no\"", "-23 \"T\"", "-11 \"yes\""}, {"yes"}, nullptr},
        {{"-12 \"a\" \"b\" \"IfFalse=F;\"", "-11 \"no\"", "-23 \"F\"", "-11 \"yes\""}, {"yes"}, nullptr},
        {{"-13 \"9\" \"10\" \"Type=Integer;IfTrue=4;\"", "-11 \"no\"", "-11 \"no\"", "-11 \"less\""}, {"less"}, nullptr},
        {{"-13 \"x\" \"10\" \"Type=Integer;IfTrue=3;\""}, {}, "Ошибка при сравнении значений ("},
    };
    for (auto& C : Cases) {
        // A new session for each case, so that neither log lines nor labels carry over.
        TTestSession T;
        if (C.Error) {
            try {
                T.Run(C.Script);
                // Reached only if the script did not fail, which would otherwise pass unnoticed.
                ADD_FAILURE() << "no failure for " << C.Script.join(" / ").toStdString();
            } catch (const EInstallError& E) {
                EXPECT_TRUE(E.Text().startsWith(QString::fromUtf8(C.Error))) << E.Text().toStdString();
            }
        } else {
            T.Run(C.Script);
            EXPECT_EQ(T.Ui.Log, C.Log) << C.Script.join(" / ").toStdString();
        }
    }
}

TEST(InstallerRunner, ResultAndProgress)
{
    TTestSession T;
    T.Run({"-24 \"ok\""});
    EXPECT_TRUE(T.S->ResultOk);
    T.Run({"-24 \"\""});
    EXPECT_FALSE(T.S->ResultOk);
    // The recorder starts both values at -100, so 0 and -1 show that the calls really arrived.
    // NEXT is passed on as -1 and not worked out into a position here.
    T.Run({"-18", "-19 \"0\"", "-20 \"NEXT\""});
    EXPECT_EQ(T.Ui.Max, 0);
    EXPECT_EQ(T.Ui.Pos, -1) << "NEXT is one step; the window keeps it within the maximum";
    EXPECT_THROW(T.Run({"-20 \"abc\""}), EInstallError);
    T.Run({});
    EXPECT_EQ(T.Ui.Max, 0);
    // user scope: only USER_ID in capitals counts
    T.Run({"-27 \"user_id\" \"ALL\""});
    EXPECT_EQ(T.S->InstSettings.UserID, 0);
    T.Run({"-27 \"USER_ID\" \"ALL\""});
    EXPECT_EQ(T.S->InstSettings.UserID, 1);
    EXPECT_THROW(T.Run({"-27 \"USER_ID\" \"all\""}), EInstallError);
}

TEST(InstallerVariables, SubstitutionRules)
{
    TTestSession T;
    // Given without a closing slash, since [APPDIR] adds one. A separator right after the
    // reference is not doubled: "[APPDIR]\bin\x.exe" loses its first backslash and keeps the
    // second.
    T.S->InstSettings.InstDir = "/opt/app";
    // Numbered from 1 in references, so with two texts [VAR_INPUTTEXT0] and [VAR_INPUTTEXT3] match
    // nothing and stay as written. Without a number the texts are joined by a bar.
    T.S->InputTexts = {"one", "two"};
    T.S->SetUserVar("dir", "[APPDIR]sub");
    // References are resolved inside values too: [$SECOND] gives "[$DIR]/x", then "[APPDIR]sub/x",
    // then "/opt/app/sub/x". The name was set in lower case but is found only in capitals.
    T.S->SetUserVar("second", "[$DIR]/x");
    const QList<QPair<QString, QString>> Cases = {
        {"[APPDIR]\\bin\\x.exe", "/opt/app/bin\\x.exe"},
        {"[APPDIR]/bin/x", "/opt/app/bin/x"},
        {"[APPDIR]", "/opt/app/"},
        {"a[NULL]b", "ab"},
        {"[appdir]", "[appdir]"},
        {"[$DIR]", "/opt/app/sub"},
        {"[$dir]", "[$dir]"},
        {"[$SECOND]", "/opt/app/sub/x"},
        {"[VAR_INPUTTEXT1]-[VAR_INPUTTEXT2]-[VAR_INPUTTEXT0]-[VAR_INPUTTEXT3]", "one-two-[VAR_INPUTTEXT0]-[VAR_INPUTTEXT3]"},
        {"[VAR_INPUTTEXT]", "one|two"},
        {"[NOSUCH]", "[NOSUCH]"},
        {"[FAVORITES]", "/"},
    };
    for (const auto& C : Cases)
        EXPECT_EQ(T.S->Prepare(C.first), C.second) << C.first.toStdString();
    // The value contains its own reference, so replacing it would go on without end; Prepare has
    // to raise an error instead.
    T.S->SetUserVar("LOOP", "x[$LOOP]");
    EXPECT_THROW(T.S->Prepare("[$LOOP]"), EInstallError);
    EXPECT_THROW(T.S->SetUserVar("", "x"), EInstallError);
}

TEST(InstallerVariables, NoPrepareKeepsReferences)
{
    // Letter case does not matter, but the closing semicolon does, and with another option behind
    // it the value is expanded as usual.
    const QList<QPair<QString, QString>> Cases = {{"NOPREPARE=YES;", "[APPDIR]"}, {"noprepare=yes;", "[APPDIR]"},
        {"NOPREPARE=YES", "/opt/app/"}, {"NOPREPARE=YES; X=1;", "/opt/app/"}};
    for (const auto& C : Cases) {
        TTestSession T;
        T.S->InstSettings.InstDir = "/opt/app";
        T.S->ExecuteInstruction({-25, "v", "[APPDIR]", C.first}, nullptr);
        EXPECT_EQ(T.S->UserVars.value(0).second, C.second) << C.first.toStdString();
    }
}

TEST(InstallerOptions, ReadersAndConditions)
{
    TTestSession T;
    T.S->Current.Options = "ShowMode=1;Mode=Yes;";
    EXPECT_EQ(T.S->GetOption("Mode"), "1") << "the key is found inside ShowMode";
    T.S->Current.Options = "Wait=yes;";
    EXPECT_TRUE(T.S->OptionBool("Wait", "", false));
    // A value that is present but not "yes" counts as false even when the default is true. Only an
    // empty value falls back to the default.
    T.S->Current.Options = "Wait=y;";
    EXPECT_FALSE(T.S->OptionBool("Wait", "", true));
    T.S->Current.Options = "Wait=;";
    EXPECT_TRUE(T.S->OptionBool("Wait", "", true));
    // A dollar sign marks a hexadecimal number: $1F is 16 + 15 = 31. For a value that is no
    // number, the caller's message is raised with the option's name added in brackets.
    T.S->Current.Options = "N=$1F;M=z;";
    EXPECT_EQ(T.S->OptionInt("N", "bad", 0), 31);
    try {
        T.S->OptionInt("M", "Опции указаны не верно", 0);
        ADD_FAILURE();
    } catch (const EInstallError& E) {
        EXPECT_EQ(E.Text(), "Опции указаны не верно (M)");
    }
}

TEST(InstallerOptions, VersionsListsAndSwitches)
{
    struct {
        int Code;
        QString A, B;
        bool Holds;
    } Cases[] = {{-31, "1.2", "1.2.0.0", true}, {-29, "1.10", "1.9", true}, {-29, "1.a", "1.9", true},
        {-30, "1.2", "1.2.0.0", false}, {-30, "1.9", "1.10", true}, {-31, "1.2", "1.3", false}, {-32, "", "a, b,,c", true},
        {-32, "b", "a, b,,c", true}, {-32, "B", "a, b,,c", false}, {-32, "d", "a,", false}};
    for (auto& C : Cases) {
        TTestSession T;
        T.Run({QStringLiteral("%1 \"%2\" \"%3\" \"IfTrue=3;IfFalse=4;\"").arg(C.Code).arg(C.A, C.B), "-11 \"none\"", "-3",
            "-11 \"false\""});
        EXPECT_EQ(T.Ui.Log.isEmpty(), C.Holds) << C.Code << " " << C.A.toStdString() << " " << C.B.toStdString();
    }
    TTestSession T;
    T.Run({"-31 \"1..2\" \"1..3\" \"IfTrue=3;IfFalse=3;\"", "-11 \"nowhere\"", "-3"});
    EXPECT_EQ(T.Ui.Log, QStringList {"nowhere"});
    TTestSession W;
    // The switch is matched by its beginning: "DB" finds "/DBSN=x", and what follows the name,
    // "SN=x", goes into VarGlb.
    W.S->Args = {"/DBSN=x"};
    W.Run({"-28 \"DB\" \"\" \"IfFalse=3;\"", "-11 \"found\"", "-3"});
    EXPECT_EQ(W.Ui.Log.last(), "found");
    EXPECT_EQ(W.S->VarGlb, "SN=x");
}

TEST(InstallerUndoLog, RecordsRoundTripAndReplayBackwards)
{
    // a long path of letters no single-byte code page holds comes back whole
    const QString Path = "/opt/Ормель ü/" + QString(1500, QChar(0x0416)) + "/ε.txt";
    TInstructionRecord R {608, "Имя", Path, "A=1;"};
    QByteArray B = EncodeUndoRecord(R);
    ASSERT_EQ(B.size(), kUndoRecordSize);
    TInstructionRecord Back = DecodeUndoRecord(B);
    EXPECT_EQ(Back.Instr, 608);
    EXPECT_EQ(Back.Param1, "Имя");
    EXPECT_EQ(Back.Param2, Path);
    EXPECT_EQ(Back.Options, "A=1;");
    // A text as long as the whole field does not fit and must raise an error, since a shortened
    // path would make the uninstaller act on another file.
    EXPECT_THROW(EncodeUndoRecord({608, QString(kUndoFieldSize, 'x'), "", ""}), EInstallError) << "never cut";

    TTestSession T;
    QDir().mkpath(T.S->OSInfo.Path.Inst.TempI);
    T.S->OpenUndoLog();
    T.S->LogUndo(-11, "first");
    T.S->LogUndo(-11, "second");
    T.S->UndoLogging = false;
    T.S->LogUndo(-11, "not logged");
    T.S->UndoLogging = true;
    T.S->LogUndo(-5, "99");
    T.S->FinishUndoLog(T.Path("app.dat"));
    // Three logged records, without the one written while logging was off, plus the closing record
    // that FinishUndoLog adds.
    EXPECT_EQ(QFileInfo(T.Path("app.dat")).size(), 4 * kUndoRecordSize);
    T.Ui.Log.clear();
    T.S->Mode = 1;
    T.S->ReplayUndoLog(T.Path("app.dat"));
    QStringList Lines = T.Ui.Log.filter(QRegularExpression("^(first|second)$"));
    // The last record is replayed first. In an ordinary run the jump to 99 would fail because
    // there is no such position; here it must not stop the two older records.
    EXPECT_EQ(Lines, (QStringList {"second", "first"})) << "a jump does nothing during a replay";
    EXPECT_FALSE(QFile::exists(T.Path("app.dat")));
}

TEST(InstallerFileRoutines, RetriesAndRecords)
{
    TTestSession T;
    // /proc/version cannot be deleted even by root, so the failure is certain on any account. With
    // true as the second argument the attempts are only logged; with false the user is asked, and
    // the answer decides between an error and going on.
    T.S->DeleteFileWithRetry("/proc/version", true);
    EXPECT_EQ(T.Ui.Log.filter("Не удалось удалить файл").size(), 2);
    EXPECT_TRUE(T.Ui.Messages.isEmpty());
    T.Ui.Answer = IInstallUi::aClose;
    EXPECT_THROW(T.S->DeleteFileWithRetry("/proc/version", false), EInstallError);
    T.Ui.Answer = IInstallUi::aIgnore;
    EXPECT_NO_THROW(T.S->DeleteFileWithRetry("/proc/version", false));
    // a folder that still holds a file fails at once
    WriteFile(T.Path("d/f"), "x");
    // The folder still holds d/f. The next call differs in its flags and takes the folder away
    // together with its content.
    EXPECT_THROW(T.S->DeleteFolder(T.Path("d"), false, true), EInstallError);
    T.S->DeleteFolder(T.Path("d"), true, false);
    EXPECT_FALSE(QFileInfo::exists(T.Path("d")));
    EXPECT_THROW(T.S->CopyFolder(T.Path("none"), T.Path("x"), false), EInstallError);
    // a file that is gone fails a rename, but not the removal that replays one
    EXPECT_THROW(T.S->RenameFile(T.Path("gone"), T.Path("back")), EInstallError);
    // Mode 1 is the removal: the same missing file is now logged as skipped, so an uninstall can
    // go on when the user has already deleted it.
    T.S->Mode = 1;
    EXPECT_NO_THROW(T.S->RenameFile(T.Path("gone"), T.Path("back")));
    EXPECT_EQ(T.Ui.Log.last(), "... переименование пропущено, поскольку файл не существует");
}
