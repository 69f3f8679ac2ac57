// The registry instructions over our settings store, and the ini-file instructions with the
// private-profile rules: names without regard to case, other lines of the file kept as they are.
#include "installer/engine/Session.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <optional>

namespace ormel::inst {

namespace {
// ---- ini file, line by line
struct TIniLines {
    // File order without line ends; an index into this list is what SectionLine, KeyLine and
    // SectionEnd give out, so an insertion or removal makes earlier indexes stale.
    QStringList Lines;
    // A file that cannot be opened leaves Lines empty: lookups then find nothing, and a following
    // Write and Save begin a new file.
    explicit TIniLines(const QString& AFile)
    {
        QFile F(AFile);
        if (F.open(QIODevice::ReadOnly)) {
            QString T = QString::fromUtf8(F.readAll());
            // Save joins with a bare line feed, so a file read with CRLF ends is written back with
            // LF ends.
            T.replace(QLatin1String("\r\n"), QLatin1String("\n"));
            Lines = T.split('\n');
            // "a=1\n" splits into "a=1" and an empty piece. The empty piece goes, because Save
            // adds the final line feed itself and the file would otherwise gain a blank line at
            // each rewrite.
            if (!Lines.isEmpty() && Lines.last().isEmpty())
                Lines.removeLast();
        }
    }
    void Save(const QString& AFile) const
    {
        // QFile does not create folders, so opening a file in a folder that does not exist yet
        // would fail without this.
        QDir().mkpath(QFileInfo(AFile).absolutePath());
        QFile F(AFile);
        if (!F.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw EInstallError(QStringLiteral("Не удалось записать ini-файл (%1)").arg(AFile));
        F.write((Lines.join('\n') + '\n').toUtf8());
    }
    // Blanks before the bracket and text after the first closing one are ignored: "  [ Main ] ;
    // note" gives "Main". AName is left as it was when the line is no header.
    static bool IsSection(const QString& L, QString* AName = nullptr)
    {
        QString T = L.trimmed();
        if (!T.startsWith('[') || !T.contains(']'))
            return false;
        // In "[Main]" the closing bracket is at 5, so 4 characters are taken from position 1.
        if (AName)
            *AName = T.mid(1, T.indexOf(']') - 1).trimmed();
        return true;
    }
    // When a name occurs twice the first section wins, for reading, writing and deleting alike; -1
    // means no such section.
    int SectionLine(const QString& S) const
    {
        QString N;
        for (int I = 0; I < Lines.size(); ++I)
            if (IsSection(Lines[I], &N) && N.compare(S, Qt::CaseInsensitive) == 0)
                return I;
        return -1;
    }
    // One past the section's last line: the next header, or the size of the list for the last
    // section. For "[A]", "x=1", "[B]" a start of 0 gives 2.
    int SectionEnd(int AStart) const
    {
        int I = AStart + 1;
        while (I < Lines.size() && !IsSection(Lines[I]))
            ++I;
        return I;
    }
    int KeyLine(const QString& S, const QString& K) const
    {
        int St = SectionLine(S);
        if (St < 0)
            return -1;
        for (int I = St + 1; I < SectionEnd(St); ++I) {
            int Eq = Lines[I].indexOf('=');
            // Eq > 0 passes over lines without an equals sign and lines that begin with one. In
            // ";x=1" the name compared is ";x", so a commented-out key does not match x.
            if (Eq > 0 && Lines[I].left(Eq).trimmed().compare(K, Qt::CaseInsensitive) == 0)
                return I;
        }
        return -1;
    }
    // nullopt means the key is missing, while a key with nothing after the sign gives an empty
    // string; instructions 803, 806 and 808 depend on that difference.
    std::optional<QString> Value(const QString& S, const QString& K) const
    {
        int L = KeyLine(S, K);
        if (L < 0)
            return std::nullopt;
        // The cut is at the first equals sign, so "x = a=b" gives "a=b".
        return Lines[L].mid(Lines[L].indexOf('=') + 1).trimmed();
    }
    // Replaces the value of an existing key, else adds the key at the end of its section, else
    // adds the section at the end of the file first.
    void Write(const QString& S, const QString& K, const QString& V)
    {
        int L = KeyLine(S, K);
        if (L >= 0) {
            // The key keeps the spelling it has in the file but loses the blanks around it: "
            // Name = old" becomes "Name=new".
            Lines[L] = Lines[L].left(Lines[L].indexOf('=')).trimmed() + '=' + V;
            return;
        }
        int St = SectionLine(S);
        if (St < 0) {
            Lines << '[' + S + ']';
            St = int(Lines.size()) - 1;
        }
        int End = SectionEnd(St);
        // Blank lines that separate two sections stay in front of the next header. For "[A]",
        // "x=1", "", "[B]" End goes from 3 to 2 and the key lands right under x=1. The bound St +
        // 1 stops the walk at the header of an empty section.
        while (End > St + 1 && Lines[End - 1].trimmed().isEmpty())
            --End;
        Lines.insert(End, K + '=' + V);
    }
    void DeleteKey(const QString& S, const QString& K)
    {
        int L = KeyLine(S, K);
        if (L >= 0)
            Lines.removeAt(L);
    }
    // Everything between the header and the next one goes, comments and blank lines included; an
    // unknown section changes nothing.
    void DeleteSection(const QString& S)
    {
        int St = SectionLine(S);
        if (St < 0)
            return;
        int End = SectionEnd(St);
        Lines.erase(Lines.begin() + St, Lines.begin() + End);
    }
};

// The defaults hold for options that are not given: text, overwrite an existing value, take the
// value from Param2.
struct TWriteOptions {
    int ValueType = 1;
    bool ReWrite = true, FromBuf = false;
};
// Shared by 607 and 803. ValueType comes back as a bare number, because the same number means
// different kinds there: 2 is expandable text for RegistryKind but integer for IniKind.
TWriteOptions ReadWriteOptions(TSession& S)
{
    QString Fail = QStringLiteral("Опции инструкции записи параметра указаны неверно");
    TWriteOptions O;
    O.ValueType = S.OptionInt(QStringLiteral("ValueType"), Fail, 1);
    // An absent option takes the default, Yes and No count in any case, and other text, "1" for
    // instance, stops the instruction with the option's name in the message.
    auto Exact = [&](const QString& K, bool D) {
        QString V = S.GetOption(K);
        if (V.isEmpty())
            return D;
        if (V.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
            return true;
        if (V.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
            return false;
        throw EInstallError(Fail + " (" + K + ")");
    };
    O.ReWrite = Exact(QStringLiteral("ReWrite"), true);
    O.FromBuf = Exact(QStringLiteral("FromBuf"), false);
    return O;
}

// Param2 parsed as a value kind and given back as the text the store keeps; nullopt when it does not parse.
// The kinds: text, integer, Boolean (true or false in any case, or a number), date, date and time, time,
// floating-point number and currency, read in the user's locale (and in ISO form).
enum class TValueKind { Text, Integer, Boolean, Date, DateTime, Time, Double, Currency, None };

// The first form that parses wins, in the order locale short, locale long, ISO, so a text that
// fits several forms is read the locale's way.
std::optional<QDateTime> ParseDateTime(const QString& V, TValueKind K)
{
    const QLocale L;
    const QString T = V.trimmed();
    if (K == TValueKind::Date) {
        for (const QDate D :
            {L.toDate(T, QLocale::ShortFormat), L.toDate(T, QLocale::LongFormat), QDate::fromString(T, Qt::ISODate)})
            if (D.isValid())
                return QDateTime(D, QTime(0, 0));
    } else if (K == TValueKind::Time) {
        // A time alone is put on the day that DaysSince1899 counts as 0, so only the fraction
        // remains: 06:00 becomes 0.25.
        for (const QTime M :
            {L.toTime(T, QLocale::ShortFormat), L.toTime(T, QLocale::LongFormat), QTime::fromString(T, Qt::ISODate)})
            if (M.isValid())
                return QDateTime(QDate(1899, 12, 30), M);
    } else {
        for (const QDateTime& D :
            {L.toDateTime(T, QLocale::ShortFormat), L.toDateTime(T, QLocale::LongFormat), QDateTime::fromString(T, Qt::ISODate)})
            if (D.isValid())
                return D;
        // A date without a time also passes as date and time, at midnight. The inner call asks for
        // Date, so it goes no deeper.
        if (auto D = ParseDateTime(V, TValueKind::Date))
            return D;
    }
    return std::nullopt;
}

// days since 30 December 1899 with the time as the fraction, as the other platform's date values are
double DaysSince1899(const QDateTime& D)
{
    // A day has 86400000 milliseconds: 31 December 1899 at 18:00 is 1 + 0.75 = 1.75.
    return double(QDate(1899, 12, 30).daysTo(D.date())) + D.time().msecsSinceStartOfDay() / 86400000.0;
}

// Three outcomes: the converted text, nullopt when V does not parse, and an empty string for the
// kind None. AForIni picks the user's locale for dates and floating-point numbers; otherwise they
// are written in a form that does not depend on the locale.
std::optional<QString> ConvertValue(TValueKind K, const QString& V, bool AForIni)
{
    const QLocale L;
    bool Ok = false;
    switch (K) {
    case TValueKind::Text: return V;
    case TValueKind::Integer: {
        // The number is printed anew, so " 007 " is stored as "7"; a value outside 32 bits, such
        // as 3000000000, does not convert.
        const int N = V.trimmed().toInt(&Ok);
        return Ok ? std::optional<QString>(QString::number(N)) : std::nullopt;
    }
    case TValueKind::Boolean: {
        const QString T = V.trimmed();
        if (T.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("1");
        if (T.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("0");
        // A number other than zero counts as true, negative ones too: "-5" gives "1".
        const long long N = T.toLongLong(&Ok);
        return Ok ? std::optional<QString>(N != 0 ? QStringLiteral("1") : QStringLiteral("0")) : std::nullopt;
    }
    case TValueKind::Date:
    case TValueKind::DateTime:
    case TValueKind::Time: {
        const auto D = ParseDateTime(V, K);
        if (!D)
            return std::nullopt;
        // 17 significant digits are enough to read the same double back.
        if (!AForIni)
            return QString::number(DaysSince1899(*D), 'g', 17);
        if (K == TValueKind::Date)
            return L.toString(D->date(), QLocale::ShortFormat);
        // The long form carries the seconds, which a short time format may leave out.
        if (K == TValueKind::Time)
            return L.toString(D->time(), QLocale::LongFormat);
        return L.toString(*D, QLocale::ShortFormat);
    }
    case TValueKind::Double: {
        // The locale is asked first and the plain form with a point second, so where the comma is
        // the decimal sign both "1,5" and "1.5" are read as 1.5.
        double X = L.toDouble(V.trimmed(), &Ok);
        if (!Ok)
            X = V.trimmed().toDouble(&Ok);
        if (!Ok)
            return std::nullopt;
        return AForIni ? L.toString(X, 'g', 15) : QString::number(X, 'g', 17);
    }
    case TValueKind::Currency: {
        // ten-thousandths, counted exactly from the digits
        QString T = V.trimmed();
        // The group separator must go before the decimal sign is turned into a point. With a point
        // for groups and a comma for decimals, "1.234,5" becomes "1234,5" and then "1234.5"; the
        // other way round the new point would be removed too.
        T.remove(L.groupSeparator()).replace(L.decimalPoint(), QLatin1String("."));
        const qsizetype Dot = T.indexOf('.');
        QString Int = Dot < 0 ? T : T.left(Dot), Frac = Dot < 0 ? QString() : T.mid(Dot + 1);
        // More than four decimals are refused rather than rounded.
        if (Frac.size() > 4)
            return std::nullopt;
        // "12,5" splits into "12" and "5", the fraction is filled up to "5000", and the joined
        // digits give 125000. No floating-point step is involved, and toLongLong reports overflow.
        Frac = Frac.leftJustified(4, '0');
        const long long N = (Int + Frac).toLongLong(&Ok);
        // A sign at the head of the fraction has to be caught here: with an empty whole part ".-5"
        // would join into "-500" and pass as a number.
        return Ok && !Frac.startsWith('-') && !Frac.startsWith('+') ? std::optional<QString>(QString::number(N)) : std::nullopt;
    }
    case TValueKind::None: break;
    }
    // Not nullopt: an unknown type is no conversion error, so 607 and 803 test the kind themselves
    // before they write.
    return QString();
}

// the registry's numbering of ValueType: 1 text, 2 expandable text, 3 Boolean, 4 integer, 5 date, 6 date
// and time, 7 time, 8 floating point, 9 currency
TValueKind RegistryKind(int AType)
{
    static const TValueKind K[] = {TValueKind::Text, TValueKind::Text, TValueKind::Boolean, TValueKind::Integer, TValueKind::Date,
        TValueKind::DateTime, TValueKind::Time, TValueKind::Double, TValueKind::Currency};
    // The table starts at type 1, hence the subtraction; numbers outside 1 to 9 give None instead
    // of reading past the table.
    return AType >= 1 && AType <= 9 ? K[AType - 1] : TValueKind::None;
}

// the ini file's: 1 text, 2 integer, 3 Boolean, 4 date, 5 date and time, 6 time, 7 floating point
TValueKind IniKind(int AType)
{
    static const TValueKind K[] = {TValueKind::Text, TValueKind::Integer, TValueKind::Boolean, TValueKind::Date,
        TValueKind::DateTime, TValueKind::Time, TValueKind::Double};
    return AType >= 1 && AType <= 7 ? K[AType - 1] : TValueKind::None;
}

// Instruction 602 compares against these after upper-casing its parameter; the full names are
// needed, abbreviations are not in the list.
const QStringList kRoots = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_PERFORMANCE_DATA",
    "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA"};

// A leading separator counts from the root, other paths from the open key. With root
// HKEY_CURRENT_USER and open key "Soft\A", "B/C" gives "HKEY_CURRENT_USER\Soft\A\B\C" and "/B"
// gives "HKEY_CURRENT_USER\B".
QString FullKey(TSession& S, const QString& AKey)
{
    auto& F = S.Family;
    QString K = AKey;
    K.replace('/', '\\');
    if (K.startsWith('\\'))
        return F.RegRoot + K;
    return F.RegRoot + (F.RegKey.isEmpty() ? QString() : "\\" + F.RegKey) + "\\" + K;
}

void NeedRegistry(TSession& S)
{
    if (!S.Family.RegOpen)
        throw EInstallError(QStringLiteral("Невозможно выполнить операцию, поскольку реестр не был открыт."));
}
// An empty RegKey means that no key is open, so the instructions that start with this check cannot
// work on the root itself.
void NeedKey(TSession& S)
{
    NeedRegistry(S);
    if (S.Family.RegKey.isEmpty())
        throw EInstallError(QStringLiteral("Не удалось выполнить операцию. Ключ реестра не открыт"));
}
// Call it after NeedKey; with no open key the result would end in a backslash.
QString CurrentKey(TSession& S)
{
    return S.Family.RegRoot + "\\" + S.Family.RegKey;
}

// Serves 605 and 617; AReadOnly changes the log line and nothing else.
void OpenKey(TSession& S, bool AReadOnly)
{
    NeedRegistry(S);
    S.Log(QStringLiteral("Открытие ключа реестра \"%1\"%2")
              .arg(S.Current.Param1, AReadOnly ? QStringLiteral(" (только для чтения)") : QString()));
    QString P = S.Current.Param1;
    P.replace('/', '\\');
    // Opening the key that is open already succeeds without asking the store. A lone separator
    // while no key is open ends here too, which is the form the 605 undo record takes when there
    // was no open key.
    if (P.startsWith('\\') && P.mid(1) == S.Family.RegKey)
        return;
    QString Full = FullKey(S, P);
    if (!S.Registry->KeyExists(Full))
        throw EInstallError(QStringLiteral("Не удалось открыть ключ реестра"));
    // The root and the backslash after it are cut off: RegKey is kept relative to RegRoot and
    // without a leading separator, as FullKey and CurrentKey expect.
    S.Family.RegKey = Full.mid(S.Family.RegRoot.size() + 1);
}

void NeedIni(TSession& S, bool ASection)
{
    if (S.Family.IniFile.isEmpty())
        throw EInstallError(QStringLiteral("Невозможно выполнить операцию, поскольку Ini-файл не открыт."));
    if (ASection && S.Family.IniSection.isEmpty())
        throw EInstallError(QStringLiteral("Невозможно выполнить операцию, поскольку секция Ini-файла не указана."));
}
} // namespace

void RegisterSettingsInstructions(TSession& S)
{
    S.RegisterHandler(600, [](TSession& S) {
        S.Log(QStringLiteral("Открытие реестра"));
        // Opening twice keeps the current root and key and leaves no second undo record.
        if (S.Family.RegOpen)
            return;
        S.Family.RegOpen = true;
        S.Family.RegRoot = QStringLiteral("HKEY_CURRENT_USER");
        S.Family.RegKey.clear();
        S.VarReg.clear();
        S.LogUndo(601, QString());
    });
    S.RegisterHandler(601, [](TSession& S) {
        S.Log(QStringLiteral("Закрытие реестра"));
        if (!S.Family.RegOpen)
            return;
        S.Family.RegKey.clear();
        S.Family.RegOpen = false;
        // Instruction 602 needs an open registry and 600 resets the root to HKEY_CURRENT_USER, so
        // the old root comes back only if 600 is run first and 602 after it.
        S.LogUndo(602, S.Family.RegRoot);
        S.LogUndo(600, QString());
    });
    S.RegisterHandler(602, [](TSession& S) {
        NeedRegistry(S);
        QString Root = S.Current.Param1.toUpper();
        S.Log(QStringLiteral("Открытие корня реестра ") + Root);
        if (Root.isEmpty())
            Root = QStringLiteral("HKEY_CURRENT_USER");
        if (!kRoots.contains(Root))
            throw EInstallError(QStringLiteral("Невозможно получить доступ к реестру. Корневой раздел указан неверно."));
        QString Prev = S.Family.RegRoot;
        // RegKey is relative to the root, so under another root it would name a different key.
        if (Root != Prev)
            S.Family.RegKey.clear();
        S.Family.RegRoot = Root;
        S.LogUndo(602, Prev);
    });
    S.RegisterHandler(603, [](TSession& S) {
        NeedRegistry(S);
        S.Log(QStringLiteral("Создание ключа реестра \"%1\"").arg(S.Current.Param1));
        QString Full = FullKey(S, S.Current.Param1);
        if (!S.Registry->KeyExists(Full))
            S.Registry->CreateKey(Full);
        // The leading backslash makes the record absolute below the root: it finds the key
        // whichever key is open when it runs.
        S.LogUndo(604, "\\" + Full.mid(S.Family.RegRoot.size() + 1));
    });
    S.RegisterHandler(604, [](TSession& S) {
        NeedRegistry(S);
        S.Log(QStringLiteral("Удаление ключа реестра \"%1\"").arg(S.Current.Param1));
        QString Full = FullKey(S, S.Current.Param1);
        if (S.Registry->KeyExists(Full))
            S.Registry->DeleteKey(Full);
    });
    S.RegisterHandler(605, [](TSession& S) { OpenKey(S, false); });
    S.RegisterHandler(617, [](TSession& S) { OpenKey(S, true); });
    S.RegisterHandler(606, [](TSession& S) {
        // With the registry closed the short line is logged and NeedRegistry then throws; closing
        // when no key is open is no error.
        if (!S.Family.RegOpen)
            S.Log(QStringLiteral("Закрытие ключа реестра"));
        NeedRegistry(S);
        S.Log(QStringLiteral("Закрытие ключа реестра \"%1\"").arg(S.Family.RegKey));
        S.Family.RegKey.clear();
    });
    S.RegisterHandler(607, [](TSession& S) {
        S.Log(QStringLiteral("Запись параметра в реестр ") + S.Current.Param1);
        NeedKey(S);
        TWriteOptions O = ReadWriteOptions(S);
        const TValueKind Kind = RegistryKind(O.ValueType);
        // VarReg is what 615, 619 and 620 leave behind. The conversion runs before the check for
        // an existing value, so a bad value fails even with ReWrite=No.
        const auto V = ConvertValue(Kind, O.FromBuf ? S.VarReg : S.Current.Param2, false);
        if (!V)
            throw EInstallError(QStringLiteral("Не удалось записать параметр в реестр. Ошибка преобразования значения"));
        // a type the store does not know writes nothing; the undo records still go
        if (Kind != TValueKind::None && (O.ReWrite || !S.Registry->ValueExists(CurrentKey(S), S.Current.Param1)))
            S.Registry->SetValue(CurrentKey(S), S.Current.Param1, *V);
        S.LogUndo(608, S.Current.Param1);
        // The removal by 608 works on the open key, so this record has to run before the 608 one
        // to open the key again.
        S.LogUndo(605, "\\" + S.Family.RegKey);
    });
    S.RegisterHandler(608, [](TSession& S) {
        S.Log(QStringLiteral("Удаление параметра \"%1\" из реестра").arg(S.Current.Param1));
        NeedKey(S);
        if (S.Registry->ValueExists(CurrentKey(S), S.Current.Param1))
            S.Registry->DeleteValue(CurrentKey(S), S.Current.Param1);
    });
    S.RegisterHandler(609, [](TSession& S) {
        S.Log(QStringLiteral("Переименование параметра \"%1\" в реестре").arg(S.Current.Param1));
        NeedKey(S);
        if (!S.Registry->ValueExists(CurrentKey(S), S.Current.Param1))
            throw EInstallError(
                QStringLiteral("Не удалось преименовать параметр \"%1\" (Параметр не найден)").arg(S.Current.Param1));
        // a value of the new name is never overwritten: then nothing changes
        if (!S.Registry->ValueExists(CurrentKey(S), S.Current.Param2)) {
            // The value must be read before the old name is deleted; no copy of it exists
            // elsewhere.
            QString V = S.Registry->Value(CurrentKey(S), S.Current.Param1);
            S.Registry->DeleteValue(CurrentKey(S), S.Current.Param1);
            S.Registry->SetValue(CurrentKey(S), S.Current.Param2, V);
        }
        // The names are swapped, so running the record renames the value back.
        S.LogUndo(609, S.Current.Param2, S.Current.Param1);
        S.LogUndo(605, "\\" + S.Family.RegKey);
    });
    // keys to and from files of the settings store; no privileges to enable for a file of our own
    S.RegisterHandler(610, [](TSession& S) {
        S.Log(QStringLiteral("Сохранение ключа реестра в файл..."));
        NeedRegistry(S);
        bool Skip = S.OptionBool(
            QStringLiteral("SkipIfNotExists"), QStringLiteral("Опции сохранения ключа реестра указаны не верно"), false);
        QString Full = FullKey(S, S.Current.Param1), File = NativePath(S.Current.Param2);
        if (!S.Registry->KeyExists(Full)) {
            if (!Skip)
                throw EInstallError(
                    QStringLiteral("Не удалось экспортировать ключ реестра в файл. Ключ для экспорта не существует."));
            S.Log(QStringLiteral("Ключ для экспорта не найден (пропущено)"));
            return;
        }
        // The store's error is thrown again with the file name as the instruction gave it, and
        // with its own text at the end.
        try {
            S.Registry->SaveKey(Full, File);
        } catch (const EInstallError& E) {
            throw EInstallError(QStringLiteral("Не удалось экспортировать ключ реестра в файл (%1) Доп. информация: %2")
                                    .arg(S.Current.Param2, E.Text()));
        }
    });
    S.RegisterHandler(611, [](TSession& S) {
        S.Log(QStringLiteral("Восстановление ключа реестра из файла..."));
        NeedRegistry(S);
        bool Skip = S.OptionBool(
            QStringLiteral("SkipIfNotExists"), QStringLiteral("Опции сохранения ключа реестра указаны не верно"), false);
        QString File = NativePath(S.Current.Param2);
        // A folder of that name counts as no file. The check comes before the store is touched.
        if (!QFileInfo(File).isFile()) {
            if (!Skip)
                throw EInstallError(QStringLiteral("Не удалось восстановить ключ реестра из файла. Файл не существует."));
            S.Log(QStringLiteral("Файл для импорта не найден (пропущено)"));
            return;
        }
        try {
            S.Registry->RestoreKey(FullKey(S, S.Current.Param1), File);
        } catch (const EInstallError&) {
            throw EInstallError(QStringLiteral("Не удалось восстановить ключ реестра из файла (%1)").arg(S.Current.Param2));
        }
    });
    S.RegisterHandler(612, [](TSession& S) {
        S.Log(QStringLiteral("Создание ключа реестра из файла..."));
        NeedRegistry(S);
        // Unlike 611, the path always counts from the root: leading separators are stripped and
        // the open key plays no part, so "/Soft/A" and "Soft/A" name the same key.
        QString Key = S.Current.Param1;
        Key.replace('/', '\\');
        while (Key.startsWith('\\'))
            Key.remove(0, 1);
        try {
            S.Registry->RestoreKey(S.Family.RegRoot + "\\" + Key, NativePath(S.Current.Param2));
        } catch (const EInstallError&) {
            throw EInstallError(QStringLiteral("Не удалось создать ключ реестра из файла (%1)").arg(S.Current.Param2));
        }
        // Key has lost its leading separator above, and the one added here keeps the record from
        // being read relative to the open key.
        S.LogUndo(604, "\\" + Key);
        S.LogUndo(605, "\\" + S.Family.RegKey);
    });
    S.RegisterHandler(613, [](TSession& S) {
        NeedRegistry(S);
        // Read for its form alone: a bad Mode throws, a good one has no further effect here.
        S.OptionSmallInt(QStringLiteral("Mode"), QStringLiteral("Опции режима доступа к реестру указаны не верно"), 0);
        S.Log(QStringLiteral("Настройка режима доступа к реестру..."));
    });
    S.RegisterHandler(614, [](TSession& S) {
        NeedRegistry(S);
        S.Log(QStringLiteral("Проверка ключа реестра: ") + S.Current.Param1);
        S.Branch(S.Registry->KeyExists(FullKey(S, S.Current.Param1)));
    });
    S.RegisterHandler(615, [](TSession& S) {
        NeedKey(S);
        S.VarReg = S.Registry->Value(CurrentKey(S), S.Current.Param1);
    });
    S.RegisterHandler(616, [](TSession& S) {
        NeedKey(S);
        S.Log(QStringLiteral("Проверка параметра реестра: ") + S.Current.Param1);
        S.Branch(S.Registry->ValueExists(CurrentKey(S), S.Current.Param1));
    });
    S.RegisterHandler(618, [](TSession& S) {
        NeedKey(S);
        S.Log(QStringLiteral("Проверка наличия дочерних ключей у текущего ключа"));
        S.Branch(!S.Registry->SubKeys(CurrentKey(S)).isEmpty());
    });
    S.RegisterHandler(619, [](TSession& S) {
        NeedKey(S);
        // The count and the index of 620 go together: a count of 3 allows the indexes 0 to 2.
        S.VarReg = QString::number(S.Registry->SubKeys(CurrentKey(S)).size());
    });
    S.RegisterHandler(620, [](TSession& S) {
        NeedKey(S);
        bool Ok = false;
        int I = S.Current.Param1.toInt(&Ok);
        if (!Ok)
            throw EInstallError(QStringLiteral("ОШИБКА: Индекс дочернего ключа указан неверно"));
        QStringList L = S.Registry->SubKeys(CurrentKey(S));
        if (I < 0 || I >= L.size())
            throw EInstallError(QStringLiteral("ОШИБКА: Индекс дочернего ключа указан неверно"));
        S.VarReg = L[I];
    });

    S.RegisterHandler(800, [](TSession& S) {
        // Opening just remembers the path. The instructions below read the file anew each time
        // they need it, so no unsaved lines are carried from one to the next.
        S.Family.IniFile = NativePath(S.Current.Param1);
        S.Family.IniSection.clear();
    });
    S.RegisterHandler(801, [](TSession& S) {
        S.Family.IniFile.clear();
        S.Family.IniSection.clear();
    });
    S.RegisterHandler(802, [](TSession& S) {
        NeedIni(S, false);
        // The section need not exist in the file yet; Write adds it with the first key.
        S.Family.IniSection = S.Current.Param1;
    });
    S.RegisterHandler(803, [](TSession& S) {
        NeedIni(S, true);
        S.Log(QStringLiteral("Запись параметра \"%1\" в ini-файл").arg(S.Current.Param1));
        TWriteOptions O = ReadWriteOptions(S);
        // An empty buffer falls back to Param2, whereas 607 takes its buffer even when it is
        // empty.
        const QString Given = O.FromBuf && !S.VarIni.isEmpty() ? S.VarIni : S.Current.Param2;
        const TValueKind Kind = IniKind(O.ValueType);
        const auto V = ConvertValue(Kind, Given, true);
        if (!V)
            throw EInstallError(QStringLiteral("Не удалось записать параметр в ini-файл. Ошибка преобразования значения"));
        TIniLines L(S.Family.IniFile);
        // Leaving before Save keeps the file untouched. With ReWrite=No a key that is present but
        // empty still counts as existing and is not replaced.
        if (Kind == TValueKind::None || (!O.ReWrite && L.Value(S.Family.IniSection, S.Current.Param1)))
            return;
        L.Write(S.Family.IniSection, S.Current.Param1, *V);
        L.Save(S.Family.IniFile);
    });
    S.RegisterHandler(804, [](TSession& S) {
        NeedIni(S, false);
        TIniLines L(S.Family.IniFile);
        // The section comes from Param1; the one chosen by 802 is neither needed nor changed.
        L.DeleteSection(S.Current.Param1);
        L.Save(S.Family.IniFile);
    });
    S.RegisterHandler(805, [](TSession& S) {
        NeedIni(S, true);
        TIniLines L(S.Family.IniFile);
        L.DeleteKey(S.Family.IniSection, S.Current.Param1);
        L.Save(S.Family.IniFile);
    });
    S.RegisterHandler(806, [](TSession& S) {
        NeedIni(S, true);
        S.Log(QStringLiteral("Чтение в буфер параметра \"%1\" из ini-файла").arg(S.Current.Param1));
        QString Def
            = S.OptionStr(QStringLiteral("DefaultValue"), QStringLiteral("Опции чтения параметров указаны не верно"), QString());
        // DefaultValue stands in for a missing key; a key that is there with an empty value gives
        // the empty string.
        S.VarIni = TIniLines(S.Family.IniFile).Value(S.Family.IniSection, S.Current.Param1).value_or(Def);
    });
    S.RegisterHandler(807, [](TSession& S) {
        NeedIni(S, false);
        S.Branch(TIniLines(S.Family.IniFile).SectionLine(S.Current.Param1) >= 0);
    });
    S.RegisterHandler(808, [](TSession& S) {
        NeedIni(S, true);
        S.Branch(TIniLines(S.Family.IniFile).Value(S.Family.IniSection, S.Current.Param1).has_value());
    });
}

} // namespace ormel::inst
