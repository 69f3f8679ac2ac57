// Firewall rules over firewalld. firewalld knows zones and rich rules, not named rules, port entries or
// program entries, so a rule book of ours keeps each named rule with the rich rules it applied: removing,
// enabling and disabling by name works on exactly those. What firewalld cannot filter on (outbound
// traffic, a program, a service) is kept in the book and reported, not applied.
#include "installer/engine/Session.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace ormel::inst {

namespace {
const QString kService = QStringLiteral("firewalld");

// An unset and an empty variable are treated alike. The bare default name is looked up on the PATH
// by QProcess, while the variable can point to another program with the same command line.
QString FirewallCmdProgram()
{
    QString P = qEnvironmentVariable("ORMEL_INSTALLER_FIREWALLCMD");
    return P.isEmpty() ? QStringLiteral("firewall-cmd") : P;
}

// Code stays -1 when the program could not be started, which keeps that case apart from exit code
// 0, the one value read as success.
struct TCmdResult {
    int Code = -1;
    QString Out, Err;
};

TCmdResult FirewallCmd(const QStringList& AArgs)
{
    TCmdResult R;
    QProcess P;
    P.start(FirewallCmdProgram(), AArgs);
    // A program that is missing or not executable ends here, with the reason from QProcess in Err,
    // so callers need no separate check for it.
    if (!P.waitForStarted(5000)) {
        R.Err = P.errorString();
        return R;
    }
    P.waitForFinished(60000);
    // exitCode means nothing after a crash, so a crash is turned into -1 and cannot pass for
    // success.
    R.Code = P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -1;
    R.Out = QString::fromUtf8(P.readAllStandardOutput()).trimmed();
    R.Err = QString::fromUtf8(P.readAllStandardError()).trimmed();
    return R;
}

// a failure of the firewall itself: "#code message", as the instructions wrap it
class EFirewallError : public EInstallError {
public:
    EFirewallError(int ACode, const QString& AText)
        : EInstallError(AText)
        , Code(ACode)
    {
    }
    // Either the exit code of firewall-cmd, through Must, or a number set in this code: 87 for a
    // malformed port or address, 2 for an entry the rule book does not have. The rewrite branches
    // test for 2, so Existing must keep using it.
    int Code;
};

// Turns a failed command into an exception. The message is taken from the error stream, or from
// normal output when that stream was empty.
void Must(const TCmdResult& R)
{
    if (R.Code != 0)
        throw EFirewallError(R.Code, R.Err.isEmpty() ? R.Out : R.Err);
}

// By default the book lies in the configuration folder of the account that runs the installer.
// Removing a rule later needs the same file, so it has to run under the same account or with the
// same variable set.
QString BookFile()
{
    QString F = qEnvironmentVariable("ORMEL_INSTALLER_FIREWALL");
    if (!F.isEmpty())
        return F;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/ormel/firewall.ini";
}

// the zone of each profile bit; all profiles is the default zone
QStringList ZonesOf(int AProfiles)
{
    // One empty zone name, not an empty list: the loop in RichRules must still run once, and
    // ZoneArg turns the empty name into no --zone option at all.
    if (AProfiles == 0x7FFFFFFF)
        return {QString()};
    QStringList Z;
    // The bits combine: 3 gives "work" and "home", 5 gives "work" and "public". A value of 7 names
    // all three zones, which is not the same as the default zone above.
    if (AProfiles & 1)
        Z << QStringLiteral("work");
    if (AProfiles & 2)
        Z << QStringLiteral("home");
    if (AProfiles & 4)
        Z << QStringLiteral("public");
    return Z;
}

// Names for the common protocol numbers; the rest are passed on as digits, 47 as "47".
QString ProtocolName(int AProtocol)
{
    switch (AProtocol) {
    case 6: return QStringLiteral("tcp");
    case 17: return QStringLiteral("udp");
    case 1: return QStringLiteral("icmp");
    case 58: return QStringLiteral("ipv6-icmp");
    default: return QString::number(AProtocol);
    }
}

// Script values end up inside firewalld's rule language: only ports and addresses of a strict form pass.
QStringList PortList(const QString& AText)
{
    // One number, or two joined by a dash, of up to 5 digits each: "80" and "8000-8100" pass, "80
    // 81" or anything with a quote throws. Since the text is pasted between quotes in a rich rule,
    // loosening this pattern would let a script value add rule text of its own.
    static const QRegularExpression kPort(QStringLiteral("^\\d{1,5}(-\\d{1,5})?$"));
    QStringList R;
    for (QString P : AText.split(',', Qt::SkipEmptyParts)) {
        P = P.trimmed();
        if (!kPort.match(P).hasMatch())
            throw EFirewallError(87, QStringLiteral("Неверно указан порт \"%1\"").arg(P));
        R << P;
    }
    return R;
}

// "*" or nothing: any address; "LocalSubnet": the subnets of this computer's interfaces
QStringList AddressList(const QString& AText)
{
    QStringList R;
    for (QString A : AText.split(',', Qt::SkipEmptyParts)) {
        A = A.trimmed();
        // A star anywhere in the list overrides the other addresses, including those already
        // collected, and returns the empty list that RichRules reads as any source.
        if (A == QLatin1String("*"))
            return {};
        if (A.compare(QLatin1String("LocalSubnet"), Qt::CaseInsensitive) == 0) {
            for (const QNetworkInterface& I : QNetworkInterface::allInterfaces())
                for (const QNetworkAddressEntry& E : I.addressEntries())
                    if (!E.ip().isLoopback() && E.ip().protocol() == QAbstractSocket::IPv4Protocol && E.prefixLength() > 0) {
                        QHostAddress Net(E.ip().toIPv4Address() & E.netmask().toIPv4Address());
                        R << Net.toString() + "/" + QString::number(E.prefixLength());
                    }
            continue;
        }
        auto Subnet = QHostAddress::parseSubnet(A.contains('/') ? A : A + (A.contains(':') ? "/128" : "/32"));
        if (Subnet.first.isNull())
            throw EFirewallError(87, QStringLiteral("Неверно указан адрес \"%1\"").arg(A));
        R << A;
    }
    return R;
}

// The defaults describe an enabled, inbound, allowing TCP rule for all profiles. FwOpenPort relies
// on them, as it sets no more than the name, protocol, port and remote addresses.
struct TRule {
    QString Name, Description, ApplicationName, ServiceName, LocalPorts, RemotePorts, LocalAddresses, RemoteAddresses,
        IcmpTypesAndCodes, Grouping;
    int Protocol = 6, Direction = 1, Action = 1, Profiles = 0x7FFFFFFF;
    bool Enabled = true;
};

// the rich rules of a rule, each with its zone ("" the default zone); empty when firewalld cannot hold it
QList<QPair<QString, QString>> RichRules(const TRule& R, QString& AWhyNot)
{
    // These two checks come before the ports and addresses are parsed, so a rule that cannot be
    // applied is recorded with its values unchecked. AWhyNot is set just in these cases; a caller
    // tells them from others by that text.
    if (R.Direction != 1) {
        AWhyNot = QStringLiteral("брандмауэр этой системы фильтрует только входящие соединения");
        return {};
    }
    if (!R.ApplicationName.isEmpty() || !R.ServiceName.isEmpty()) {
        AWhyNot = QStringLiteral("брандмауэр этой системы не различает программы и службы");
        return {};
    }
    QStringList Ports = PortList(R.LocalPorts);
    QStringList Sources = AddressList(R.RemoteAddresses);
    // These two calls are made for their checks alone: a malformed value throws, while the lists
    // they return are dropped and do not shape the rich rules.
    PortList(R.RemotePorts);
    AddressList(R.LocalAddresses);
    QString Verdict = R.Action == 1 ? QStringLiteral("accept") : QStringLiteral("drop");
    QString Proto = ProtocolName(R.Protocol);
    QStringList Bodies;
    // Without sources the loop still runs once, with an empty address that leaves the source part
    // out. Every source is paired with every port and then with every zone: 2 sources, 2 ports and
    // 2 zones make 8 rich rules.
    for (const QString& Src : Sources.isEmpty() ? QStringList {QString()} : Sources) {
        QString Head = Src.isEmpty() ? QStringLiteral("rule")
                                     : QStringLiteral("rule family=\"%1\" source address=\"%2\"")
                                           .arg(Src.contains(':') ? QStringLiteral("ipv6") : QStringLiteral("ipv4"), Src);
        if (Ports.isEmpty() || (R.Protocol != 6 && R.Protocol != 17))
            Bodies << Head + QStringLiteral(" protocol value=\"%1\" %2").arg(Proto, Verdict);
        else
            for (const QString& P : Ports)
                Bodies << Head + QStringLiteral(" port port=\"%1\" protocol=\"%2\" %3").arg(P, Proto, Verdict);
    }
    QList<QPair<QString, QString>> Out;
    for (const QString& Z : ZonesOf(R.Profiles))
        for (const QString& B : Bodies)
            Out << qMakePair(Z, B);
    return Out;
}

// Returns a list so that it can be joined into the argument list: for the default zone it adds
// nothing, where an empty string would be passed to firewall-cmd as an argument of its own.
QStringList ZoneArg(const QString& AZone)
{
    return AZone.isEmpty() ? QStringList() : QStringList {QStringLiteral("--zone=") + AZone};
}

// The rule book: [Rules], [Ports] and [Programs] groups; each entry keeps what it applied.
class TFirewall {
public:
    // Opens the book anew for each object. The instructions make a fresh TFirewall every time, so
    // state passes between them through the file and not through memory.
    TFirewall()
        : FBook(BookFile(), QSettings::IniFormat)
    {
    }

    // firewall-cmd --state exits with 0 while the daemon runs. A program that could not be started
    // has Code -1 and so counts as not running.
    static bool ServiceRunning() { return FirewallCmd({QStringLiteral("--state")}).Code == 0; }

    void FwAddRule(const TRule& R)
    {
        QString WhyNot;
        // Worked out before the first setValue, so a bad port or address throws while the book is
        // still untouched.
        auto Rules = RichRules(R, WhyNot);
        QString Key = QStringLiteral("Rules/") + KeyOf(R.Name);
        FBook.setValue(Key + "/Name", R.Name);
        FBook.setValue(Key + "/Description", R.Description);
        FBook.setValue(Key + "/ApplicationName", R.ApplicationName);
        FBook.setValue(Key + "/ServiceName", R.ServiceName);
        FBook.setValue(Key + "/LocalPorts", R.LocalPorts);
        FBook.setValue(Key + "/RemotePorts", R.RemotePorts);
        FBook.setValue(Key + "/LocalAddresses", R.LocalAddresses);
        FBook.setValue(Key + "/RemoteAddresses", R.RemoteAddresses);
        FBook.setValue(Key + "/IcmpTypesAndCodes", R.IcmpTypesAndCodes);
        FBook.setValue(Key + "/Grouping", R.Grouping);
        FBook.setValue(Key + "/Protocol", R.Protocol);
        FBook.setValue(Key + "/Direction", R.Direction);
        FBook.setValue(Key + "/Action", R.Action);
        FBook.setValue(Key + "/Profiles", R.Profiles);
        FBook.setValue(Key + "/Enabled", R.Enabled);
        // The exact rules, zones included, are kept as text, and Apply later removes these same
        // lines. Building them again from the fields could give others, for example after
        // LocalSubnet has come to mean a different network.
        FBook.setValue(Key + "/Rich", Encode(Rules));
        // Written as false before firewalld is asked, because Apply compares this flag with the
        // wanted state and does nothing when they agree. It is also what a disabled rule keeps
        // until it is switched on.
        FBook.setValue(Key + "/Applied", false);
        FBook.setValue(Key + "/NotApplied", WhyNot);
        FBook.sync();
        if (R.Enabled)
            Apply(Key, true);
    }

    void FwRemoveRule(const QString& AName)
    {
        QString Key = Existing(QStringLiteral("Rules/"), AName, QStringLiteral("Правило брандмауэра \"%1\" не найдено"));
        // Must come before the entry is deleted, since Apply reads the rich rules from it. If
        // firewalld refuses, the exception leaves the entry in the book and the removal can be
        // tried again.
        Apply(Key, false);
        FBook.remove(Key);
        FBook.sync();
    }

    // Throws with code 2 for an unknown name. Apply writes the book to disk on each way it
    // returns, so no separate sync is needed here. A rule that could not be turned into rich rules
    // just has its flags changed.
    void FwSetRuleEnabled(const QString& AName, bool AEnabled)
    {
        QString Key = Existing(QStringLiteral("Rules/"), AName, QStringLiteral("Правило брандмауэра \"%1\" не найдено"));
        FBook.setValue(Key + "/Enabled", AEnabled);
        Apply(Key, AEnabled);
    }

    // a profile is on while its zone is active (has an interface or a source bound)
    bool FwProfileEnabled(int AProfile) { return ActiveZones().contains(ZonesOf(AProfile).value(0)); }

    // Checks the default zone, the one a rule for all profiles goes to: it counts as on when
    // firewalld lists it among the active zones. A failing command throws and is not reported as
    // off.
    bool FwCurrentProfileEnabled()
    {
        TCmdResult D = FirewallCmd({QStringLiteral("--get-default-zone")});
        Must(D);
        return ActiveZones().contains(D.Out);
    }

    // false: an entry of that port and protocol exists already
    bool FwOpenPort(const QString& AName, const QString& ARemote, int AProtocol, bool AEnabled, int AScope, int APort)
    {
        // Port and protocol make the key, "443-6" for TCP port 443, so the name plays no part in
        // finding duplicates. An existing entry is left as it is, even when its name or addresses
        // differ.
        QString Key = QStringLiteral("Ports/%1-%2").arg(APort).arg(AProtocol);
        if (FBook.contains(Key + "/Name"))
            return false;
        TRule R;
        R.Name = AName;
        R.Protocol = AProtocol;
        R.LocalPorts = QString::number(APort);
        // The rule gets the addresses the scope stands for, while the book below records the scope
        // and the script's own text.
        R.RemoteAddresses = ScopeAddresses(AScope, ARemote);
        QString WhyNot;
        FBook.setValue(Key + "/Name", AName);
        FBook.setValue(Key + "/Scope", AScope);
        FBook.setValue(Key + "/RemoteAddresses", ARemote);
        FBook.setValue(Key + "/Enabled", AEnabled);
        FBook.setValue(Key + "/Rich", Encode(RichRules(R, WhyNot)));
        FBook.setValue(Key + "/Applied", false);
        FBook.sync();
        if (AEnabled)
            Apply(Key, true);
        return true;
    }

    // firewalld does not filter by program: the entry is kept for the uninstaller and reported
    bool FwAuthorizeApplication(const QString& AName, const QString& APath, const QString& ARemote, bool AEnabled, int AScope)
    {
        // Keyed by path, so one program has one entry whatever the rule is called. No Rich or
        // Applied value is written, and the methods for programs do not call Apply.
        QString Key = QStringLiteral("Programs/") + KeyOf(APath);
        if (FBook.contains(Key + "/Name"))
            return false;
        FBook.setValue(Key + "/Name", AName);
        FBook.setValue(Key + "/Path", APath);
        FBook.setValue(Key + "/Scope", AScope);
        FBook.setValue(Key + "/RemoteAddresses", ARemote);
        FBook.setValue(Key + "/Enabled", AEnabled);
        FBook.setValue(Key + "/NotApplied", QStringLiteral("брандмауэр этой системы не различает программы"));
        FBook.sync();
        return true;
    }

    // Port and protocol have to be those the entry was opened with: 53 with UDP (17) does not find
    // 53 with TCP (6), and Existing throws code 2.
    void FwSetPortEnabled(int APort, int AProtocol, bool AEnabled)
    {
        QString Key = Existing(QStringLiteral("Ports/"), QStringLiteral("%1-%2").arg(APort).arg(AProtocol),
            QStringLiteral("Правило для порта %1 не найдено"));
        FBook.setValue(Key + "/Enabled", AEnabled);
        Apply(Key, AEnabled);
    }

    // Changes the recorded flag only; with no rich rules there is nothing to tell firewalld. That
    // is why this method calls sync itself, which the port and rule versions leave to Apply.
    void FwSetApplicationEnabled(const QString& APath, bool AEnabled)
    {
        QString Key = Existing(QStringLiteral("Programs/"), APath, QStringLiteral("Правило для программы \"%1\" не найдено"));
        FBook.setValue(Key + "/Enabled", AEnabled);
        FBook.sync();
    }

    void FwRemovePort(int APort, int AProtocol)
    {
        QString Key = Existing(QStringLiteral("Ports/"), QStringLiteral("%1-%2").arg(APort).arg(AProtocol),
            QStringLiteral("Правило для порта %1 не найдено"));
        // As with named rules, the rich rules are withdrawn while the entry that lists them still
        // exists.
        Apply(Key, false);
        FBook.remove(Key);
        FBook.sync();
    }

    void FwRemoveApplication(const QString& APath)
    {
        QString Key = Existing(QStringLiteral("Programs/"), APath, QStringLiteral("Правило для программы \"%1\" не найдено"));
        FBook.remove(Key);
        FBook.sync();
    }

    // Empty when the rule could be expressed in firewalld, and also when there is no such entry.
    // The name goes through KeyOf, so this serves the Rules and Programs groups, not Ports, whose
    // keys are plain text.
    QString NotApplied(const QString& AGroup, const QString& AName)
    {
        return FBook.value(AGroup + KeyOf(AName) + "/NotApplied").toString();
    }

private:
    // ini keys cannot hold "/" or "\": the name is kept hex-encoded
    static QString KeyOf(const QString& AName) { return QString::fromLatin1(AName.toUtf8().toHex()); }

    // Finds an entry by its Name value, which the adding methods always write. Port keys such as
    // "443-6" hold no slash and are used directly; other names are hex-encoded, "ab" as "6162".
    QString Existing(const QString& AGroup, const QString& AName, const QString& AMissing)
    {
        QString Key = AGroup + (AGroup == QLatin1String("Ports/") ? AName : KeyOf(AName));
        if (!FBook.contains(Key + "/Name"))
            throw EFirewallError(2, AMissing.arg(AName));
        return Key;
    }

    // One rule to a line, with the zone before a tab. A rule for the default zone therefore starts
    // with the tab, and Apply relies on this layout to split the line again.
    static QString Encode(const QList<QPair<QString, QString>>& ARules)
    {
        QStringList L;
        for (const auto& R : ARules)
            L << R.first + "\t" + R.second;
        return L.join('\n');
    }

    // Scope 0 is any address and 1 the local subnets; in both cases ARemote is ignored. Any other
    // value uses the addresses of the script.
    static QString ScopeAddresses(int AScope, const QString& ARemote)
    {
        switch (AScope) {
        case 0: return QString();
        case 1: return QStringLiteral("LocalSubnet");
        default: return ARemote;
        }
    }

    // adds or removes the rich rules of an entry, permanently and in the running firewall
    void Apply(const QString& AKey, bool AOn)
    {
        // Enabling twice or removing a rule that was never applied runs no command. The sync still
        // matters, because callers may have just changed Enabled.
        if (FBook.value(AKey + "/Applied").toBool() == AOn) {
            FBook.sync();
            return;
        }
        const QString Verb = AOn ? QStringLiteral("--add-rich-rule=") : QStringLiteral("--remove-rich-rule=");
        bool Any = false;
        for (const QString& Line : FBook.value(AKey + "/Rich").toString().split('\n', Qt::SkipEmptyParts)) {
            QString Zone = Line.section('\t', 0, 0), Rule = Line.section('\t', 1);
            // --permanent changes the stored configuration alone, so the running firewall notices
            // nothing until the reload below. A refused command throws and leaves the rest of the
            // list undone.
            Must(FirewallCmd(QStringList {QStringLiteral("--permanent")} + ZoneArg(Zone) + QStringList {Verb + Rule}));
            Any = true;
        }
        // One reload after the whole list, not one for each rule, and none for an entry without
        // rich rules. A reload replaces the running rules with the stored ones, so changes made by
        // others in the running firewall alone are lost.
        if (Any)
            Must(FirewallCmd({QStringLiteral("--reload")}));
        // Set last, so after a failed command the old value stands and the next call tries again
        // instead of taking the work as done.
        FBook.setValue(AKey + "/Applied", AOn);
        FBook.sync();
    }

    static QStringList ActiveZones()
    {
        TCmdResult R = FirewallCmd({QStringLiteral("--get-active-zones")});
        Must(R);
        QStringList Z;
        // Zone names start at the margin and their interfaces and sources follow on indented
        // lines, so "public" is kept and "  interfaces: eth0" is skipped.
        for (const QString& L : R.Out.split('\n'))
            if (!L.isEmpty() && !L[0].isSpace())
                Z << L.trimmed();
        return Z;
    }

    QSettings FBook;
};

QString Skipped(const QString& S)
{
    return S + QStringLiteral(" (пропущено)");
}

// Logs the instruction and tells the caller whether to go on. A stopped firewall is a skipped step
// and not an error: callers return at once, with no rule written and no undo recorded.
bool Gate(TSession& S, const QString& ALine)
{
    S.Log(ALine);
    // every system this runs on has the one firewall interface: no version gate
    if (!TFirewall::ServiceRunning()) {
        S.Log(Skipped(QStringLiteral("Не запущена служба \"%1\"").arg(kService)));
        return false;
    }
    return true;
}

QString Wrapped(const QString& AText, const EInstallError& E)
{
    // The cast works because callers catch by reference, which keeps the real type. Errors of
    // other kinds get number 0. The arg calls apply to the suffix alone, so a "%1" inside a rule
    // name in AText stays plain text.
    auto* F = dynamic_cast<const EFirewallError*>(&E);
    return AText + QStringLiteral(" Доп. информация: #%1 %2").arg(F ? F->Code : 0).arg(E.Text());
}

// the create-rule options: fixed values compare exactly, case included
TRule ReadRuleOptions(TSession& S)
{
    TRule R;
    R.Name = S.Current.Param1;
    auto Fail = [](const QString& K) {
        return EInstallError(QStringLiteral("Параметры создания правила брандмауэра указаны неверно (%1)").arg(K));
    };
    // Returns the position of the value in the list, which the callers use directly as a number.
    // Empty gives the default; an unknown value throws and names the option.
    auto Fixed = [&](const QString& K, const QStringList& AValues, int ADefault) {
        QString V = S.GetOption(K);
        if (V.isEmpty())
            return ADefault;
        int I = int(AValues.indexOf(V));
        if (I < 0)
            throw Fail(K);
        return I;
    };
    R.Description = S.GetOption(QStringLiteral("Description"));
    R.ApplicationName = S.GetOption(QStringLiteral("ApplicationName"));
    R.ServiceName = S.GetOption(QStringLiteral("ServiceName"));
    R.LocalPorts = S.GetOption(QStringLiteral("LocalPorts"));
    R.RemotePorts = S.GetOption(QStringLiteral("RemotePorts"));
    R.LocalAddresses = S.GetOption(QStringLiteral("LocalAddresses"));
    R.RemoteAddresses = S.GetOption(QStringLiteral("RemoteAddresses"));
    R.IcmpTypesAndCodes = S.GetOption(QStringLiteral("IcmpTypesAndCodes"));
    R.Grouping = S.GetOption(QStringLiteral("Grouping"));
    QString P = S.GetOption(QStringLiteral("Protocol"));
    if (!P.isEmpty()) {
        bool Ok = false;
        R.Protocol = P.toInt(&Ok);
        // toInt sets Ok to false for text that is not a number. Protocol names such as "tcp" are
        // thus refused: the script has to give 6.
        if (!Ok || R.Protocol < 0 || R.Protocol > 256)
            throw Fail(QStringLiteral("Protocol"));
    }
    // The empty first item is a filler that shifts In to 1 and Out to 2, the numbering RichRules
    // tests. It cannot be chosen, since an empty option returns the default before the search.
    R.Direction = Fixed(QStringLiteral("Direction"), {QString(), QStringLiteral("In"), QStringLiteral("Out")}, 1);
    // The order of the list matters: Block is 0 and Allow is 1, and RichRules accepts on 1 and
    // drops on anything else.
    R.Action = Fixed(QStringLiteral("Action"), {QStringLiteral("Block"), QStringLiteral("Allow")}, 1);
    int Profiles = 0;
    const QStringList OnOff = {QStringLiteral("Off"), QStringLiteral("On")};
    if (Fixed(QStringLiteral("ProfileDomain"), OnOff, 0))
        Profiles |= 1;
    if (Fixed(QStringLiteral("ProfilePrivate"), OnOff, 0))
        Profiles |= 2;
    if (Fixed(QStringLiteral("ProfilePublic"), OnOff, 0))
        Profiles |= 4;
    // No profile switched on means all of them, and so the default zone. Domain and Public
    // together give 1 + 4 = 5, the zones "work" and "public".
    R.Profiles = Profiles == 0 ? 0x7FFFFFFF : Profiles;
    const QStringList NoYes = {QStringLiteral("No"), QStringLiteral("Yes")};
    R.Enabled = Fixed(QStringLiteral("Enable"), NoYes, 1) == 1;
    return R;
}

// Spaces around the number are allowed, so " 443 " gives 443; empty text, letters and values
// outside 0 to 65535 throw AFail. The handlers for ports also use it to read protocol numbers.
int PortNumber(const QString& AText, const QString& AFail)
{
    bool Ok = false;
    int N = AText.trimmed().toInt(&Ok);
    // ports above 32767 are accepted: the whole range of a port number
    if (!Ok || N < 0 || N > 65535)
        throw EInstallError(AFail);
    return N;
}

void CreateRule(TSession& S)
{
    if (!Gate(S, QStringLiteral("Создание правила брандмауэра \"%1\"").arg(S.Current.Param1)))
        return;
    // Read before the old rule is removed, so a misspelt option value leaves that rule in place.
    TRule R = ReadRuleOptions(S);
    // Compared exactly: "yes" or "1" counts as no rewrite and raises no error.
    bool Rewrite = S.GetOption(QStringLiteral("Rewrite")) == QLatin1String("Yes");
    TFirewall F;
    if (Rewrite) {
        try {
            F.FwRemoveRule(R.Name);
        } catch (const EFirewallError& E) {
            // nothing to replace is no failure of a rewrite
            if (E.Code != 2)
                throw;
        }
    }
    try {
        F.FwAddRule(R);
    } catch (const EInstallError& E) {
        throw EInstallError(Wrapped(QStringLiteral("Не удалось создать правило брандмауэра \"%1\".").arg(R.Name), E));
    }
    // A rule firewalld cannot hold is still a success for the script. The reason is read back from
    // the book and logged, so the user learns that the rule has no effect.
    QString Why = F.NotApplied(QStringLiteral("Rules/"), R.Name);
    if (!Why.isEmpty())
        S.Log(Skipped(QStringLiteral("Правило записано, но не применено: ") + Why));
    // Recorded for rules that were not applied as well, since their entry in the book has to be
    // removed too.
    S.LogUndo(1001, R.Name);
}

void ProfileCheck(TSession& S)
{
    if (!Gate(S, QStringLiteral("Проверка активности брандмауэра (профиль \"%1\")").arg(S.Current.Param1)))
        return;
    auto T = S.ReadBranchTargets();
    TFirewall F;
    const QString& P = S.Current.Param1;
    bool On = false;
    // Profile names must be in capitals. The numbers are the single bits ZonesOf knows, so each
    // check looks at one zone: 1 is "work", 2 "home" and 4 "public". Every check runs firewall-cmd
    // again, and ALL and ANY stop as soon as the answer is known.
    if (P == QLatin1String("DOMAIN"))
        On = F.FwProfileEnabled(1);
    else if (P == QLatin1String("PRIVATE"))
        On = F.FwProfileEnabled(2);
    else if (P == QLatin1String("PUBLIC"))
        On = F.FwProfileEnabled(4);
    else if (P == QLatin1String("ALL"))
        On = F.FwProfileEnabled(1) && F.FwProfileEnabled(2) && F.FwProfileEnabled(4);
    else if (P == QLatin1String("ANY"))
        On = F.FwProfileEnabled(1) || F.FwProfileEnabled(2) || F.FwProfileEnabled(4);
    else
        throw EInstallError(QStringLiteral("Тип профиля брандмауэра указан не верно"));
    S.JumpToTarget(On ? T.first : T.second);
}

void OpenPort(TSession& S)
{
    if (!Gate(S, QStringLiteral("Создание правила брандмауэра \"%1\" (порт)").arg(S.Current.Param1)))
        return;
    // The port is in the second parameter; the first is the name of the rule.
    int Port = PortNumber(S.Current.Param2, QStringLiteral("Неверное значение номера порта"));
    const QString Fail = QStringLiteral("Опции открытия порта указаны не верно");
    QString Remote = S.OptionStr(QStringLiteral("RemoteAddresses"), Fail, QString());
    int Protocol = S.OptionInt(QStringLiteral("Protocol"), Fail, 6);
    // With the default of 1 the rule covers the local subnets, and RemoteAddresses has no effect
    // unless Scope is given a value other than 0 or 1.
    int Scope = S.OptionInt(QStringLiteral("Scope"), Fail, 1);
    bool Enable = S.OptionBool(QStringLiteral("Enable"), Fail, true);
    bool ReWrite = S.OptionBool(QStringLiteral("ReWrite"), Fail, false);
    TFirewall F;
    if (ReWrite) {
        try {
            // FwOpenPort does not touch an existing entry, so a rewrite has to remove it first.
            // Code 2 means there was none, which is fine here; a refusal by firewalld is thrown
            // on.
            F.FwRemovePort(Port, Protocol);
        } catch (const EFirewallError& E) {
            if (E.Code != 2)
                throw;
        }
    }
    try {
        if (!F.FwOpenPort(S.Current.Param1, Remote, Protocol, Enable, Scope, Port))
            S.Log(QStringLiteral("Правило не добавлено, поскольку оно уже существует"));
    } catch (const EInstallError& E) {
        throw EInstallError(
            Wrapped(QStringLiteral("Не удалось создать правило брандмауэра для порта \"%1\".").arg(S.Current.Param1), E));
    }
    // Port and protocol are the two parts of the entry's key, in the order in which handler 1054
    // reads them.
    S.LogUndo(1054, QString::number(Port), QString::number(Protocol));
}

void AuthorizeProgram(TSession& S)
{
    if (!Gate(S, QStringLiteral("Создание правила брандмауэра \"%1\" (программа)").arg(S.Current.Param1)))
        return;
    const QString Fail = QStringLiteral("Опции открытия порта указаны не верно");
    QString Remote = S.OptionStr(QStringLiteral("RemoteAddresses"), Fail, QString());
    int Scope = S.OptionInt(QStringLiteral("Scope"), Fail, 1);
    bool Enable = S.OptionBool(QStringLiteral("Enable"), Fail, true);
    bool ReWrite = S.OptionBool(QStringLiteral("ReWrite"), Fail, false);
    TFirewall F;
    if (ReWrite) {
        try {
            // Program entries are found by path, the second parameter, so a rewrite also replaces
            // an entry recorded under another name.
            F.FwRemoveApplication(S.Current.Param2);
        } catch (const EFirewallError& E) {
            if (E.Code != 2)
                throw;
        }
    }
    try {
        if (!F.FwAuthorizeApplication(S.Current.Param1, S.Current.Param2, Remote, Enable, Scope))
            S.Log(QStringLiteral("Правило не добавлено, поскольку оно уже существует"));
    } catch (const EInstallError& E) {
        throw EInstallError(
            Wrapped(QStringLiteral("Не удалось создать правило брандмауэра для программы \"%1\".").arg(S.Current.Param1), E));
    }
    // Logged without a condition, as a program entry is never applied, whatever its options say.
    S.Log(Skipped(QStringLiteral("Правило записано, но не применено: брандмауэр этой системы не различает программы")));
    S.LogUndo(1055, S.Current.Param2);
}
} // namespace

void RegisterFirewallInstructions(TSession& S)
{
    S.RegisterHandler(1000, CreateRule);
    // Unlike the handlers for ports and programs, this one adds no text of its own: a missing rule
    // shows the message from Existing as it is.
    S.RegisterHandler(1001, [](TSession& S) {
        if (Gate(S, QStringLiteral("Удаление правила брандмауэра \"%1\"").arg(S.Current.Param1)))
            TFirewall().FwRemoveRule(S.Current.Param1);
    });
    // Two codes share one handler. Code is captured by value because the loop variable is gone by
    // the time the handler runs.
    for (int Code : {1002, 1003})
        S.RegisterHandler(Code, [Code](TSession& S) {
            QString Line = Code == 1002 ? QStringLiteral("Включение правила брандмауэра \"%1\"")
                                        : QStringLiteral("Отключение правила брандмауэра \"%1\"");
            if (Gate(S, Line.arg(S.Current.Param1)))
                TFirewall().FwSetRuleEnabled(S.Current.Param1, Code == 1002);
        });
    S.RegisterHandler(1004, ProfileCheck);
    S.RegisterHandler(1050, OpenPort);
    S.RegisterHandler(1051, AuthorizeProgram);
    S.RegisterHandler(1052, [](TSession& S) {
        if (!Gate(S, QStringLiteral("Управление активностью правила для порта \"%1\"").arg(S.Current.Param1)))
            return;
        int Port = PortNumber(S.Current.Param1, QStringLiteral("Неверное значение номера порта"));
        int Protocol = PortNumber(S.Current.Param2, QStringLiteral("Неверное значение номера протокола"));
        bool Enable = S.OptionBool(QStringLiteral("Enable"), QStringLiteral("Опции открытия порта указаны не верно"), true);
        try {
            // The temporary object lives until the end of this statement, and its QSettings writes
            // any pending change when it is destroyed.
            TFirewall().FwSetPortEnabled(Port, Protocol, Enable);
        } catch (const EInstallError& E) {
            throw EInstallError(Wrapped(
                QStringLiteral("Не удалось активировать/деактивировать правило для порта \"%1\".").arg(S.Current.Param1), E));
        }
    });
    S.RegisterHandler(1053, [](TSession& S) {
        if (!Gate(S, QStringLiteral("Управление активностью правила для программы \"%1\"").arg(S.Current.Param1)))
            return;
        bool Enable = S.OptionBool(QStringLiteral("Enable"), QStringLiteral("Опции открытия порта указаны не верно"), true);
        try {
            // The first parameter is the path here, where code 1051 takes it from the second. It
            // must match the recorded text exactly, since the lookup compares encoded names and
            // not files.
            TFirewall().FwSetApplicationEnabled(S.Current.Param1, Enable);
        } catch (const EInstallError& E) {
            throw EInstallError(Wrapped(
                QStringLiteral("Не удалось активировать/деактивировать  правило для программы \"%1\".").arg(S.Current.Param1),
                E));
        }
    });
    S.RegisterHandler(1054, [](TSession& S) {
        if (!Gate(S, QStringLiteral("Удаление правила для порта \"%1\"").arg(S.Current.Param1)))
            return;
        int Port = PortNumber(S.Current.Param1, QStringLiteral("Неверное значение номера порта"));
        int Protocol = PortNumber(S.Current.Param2, QStringLiteral("Неверное значение номера протокола"));
        try {
            // A missing entry is an error here, unlike in the rewrite branch of OpenPort: the
            // handler catches every code and throws it on with the port in the text.
            TFirewall().FwRemovePort(Port, Protocol);
        } catch (const EInstallError& E) {
            throw EInstallError(Wrapped(QStringLiteral("Не удалось удалить правило для порта \"%1\".").arg(S.Current.Param1), E));
        }
    });
    // Undo of 1051, which records the program's path; removing the entry runs no firewall command
    // beyond the check in Gate.
    S.RegisterHandler(1055, [](TSession& S) {
        if (!Gate(S, QStringLiteral("Удаление правила для программы \"%1\"").arg(S.Current.Param1)))
            return;
        try {
            TFirewall().FwRemoveApplication(S.Current.Param1);
        } catch (const EInstallError& E) {
            throw EInstallError(
                Wrapped(QStringLiteral("Не удалось удалить правило для программы \"%1\".").arg(S.Current.Param1), E));
        }
    });
    // When firewalld is not running the handler returns before the targets are read, so neither
    // jump is made. Otherwise the first target is for an active default zone and the second for an
    // inactive one.
    S.RegisterHandler(1056, [](TSession& S) {
        if (!Gate(S, QStringLiteral("Проверка активности брандмауэра")))
            return;
        auto T = S.ReadBranchTargets();
        S.JumpToTarget(TFirewall().FwCurrentProfileEnabled() ? T.first : T.second);
    });
}

} // namespace ormel::inst
