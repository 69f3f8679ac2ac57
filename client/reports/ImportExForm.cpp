#include "client/reports/ImportExForm.h"
#include "client/reports/ReportsButtons.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/exports/Dbf.h"
#include "core/OrmelError.h"
#include "ui/FileDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TImportExFrm, &TImportExFrm::Init);

namespace {

const QString kStorage = QStringLiteral("Импорт_данных2");

// ODBC's own type codes of the kinds that a value's type alone does not tell apart
enum : int { kSqlNumeric = 2, kSqlDecimal = 3, kSqlLongVarChar = -1, kSqlWLongVarChar = -10, kSqlBit = -7 };

// The column as the server's import members take it: name, kind letter, length, decimals.
Variant ImportColumn(const QSqlField& AField)
{
    static const QStringList reserved = {QStringLiteral("KEY"), QStringLiteral("PERCENT"), QStringLiteral("PARAMETER"),
        QStringLiteral("DISTRIBUTED"), QStringLiteral("TOP")};
    QString name = AField.name();
    name.remove(QLatin1Char(' '));
    if (reserved.contains(name.toUpper()))
        name += QLatin1Char('_');
    name = services::ImportColumnName(name);
    name = name.mid(1, name.size() - 2);
    QString kind;
    int length = 0, decimals = 0;
    const int odbcType = AField.typeID();
    const int size = AField.length();
    if (odbcType == kSqlBit) {
        kind = QStringLiteral("L");
    } else if (odbcType == kSqlNumeric || odbcType == kSqlDecimal) {
        // the digits of the number in all (ODBC's column size), as the column's width and scale are made from them
        const int p = std::max(AField.length(), 0);
        decimals = std::min(p, 8);
        length = std::min(p + 14, 32) - decimals;
        kind = QStringLiteral("F");
    } else {
        switch (AField.metaType().id()) {
        case QMetaType::QString:
        case QMetaType::QChar:
            // wide and narrow texts alike: a Unicode source gives only wide ones
            if (odbcType == kSqlLongVarChar || odbcType == kSqlWLongVarChar || size <= 0 || size > 8000) {
                kind = QStringLiteral("M");
            } else {
                kind = QStringLiteral("C");
                length = size;
            }
            break;
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar: kind = QStringLiteral("I"); break;
        case QMetaType::Bool: kind = QStringLiteral("L"); break;
        case QMetaType::Double:
        case QMetaType::Float: kind = QStringLiteral("R"); break;
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime: kind = QStringLiteral("V"); break;
        case QMetaType::QByteArray: kind = QStringLiteral("X"); break;
        case QMetaType::LongLong:
        case QMetaType::ULongLong: kind = QStringLiteral("Z"); break;
        default: throw EOrmelError(QStringLiteral("Не известный тип поля:") + AField.name());
        }
    }
    return Variant(VariantArray {Variant(name), Variant(kind), Variant(int32_t(length)), Variant(int32_t(decimals))});
}

// A value as the import member takes it: a text (dates as the column of 16 letters keeps them) or Null.
Variant ImportValue(const QVariant& AValue)
{
    if (AValue.isNull() || !AValue.isValid())
        return Variant::Null();
    switch (AValue.metaType().id()) {
    case QMetaType::Bool: return Variant(AValue.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    case QMetaType::Double:
    case QMetaType::Float: return Variant(QString::number(AValue.toDouble(), 'g', 17));
    case QMetaType::QDate: return Variant(AValue.toDate().toString(QStringLiteral("dd.MM.yyyy")));
    case QMetaType::QTime: return Variant(AValue.toTime().toString(QStringLiteral("hh:mm:ss")));
    case QMetaType::QDateTime: return Variant(AValue.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    case QMetaType::QByteArray: return Variant(QStringLiteral("\\x") + QString::fromLatin1(AValue.toByteArray().toHex()));
    default: return Variant(AValue.toString());
    }
}

// A table of the outside database, read forward once.
class TOdbcImportSource : public TImportSource {
public:
    TOdbcImportSource(QSqlDatabase& ADb, const QString& ATable)
        : FQuery(ADb)
    {
        // the name is the catalogue's, each of its parts quoted as the driver quotes a name
        QStringList parts = ATable.split(QLatin1Char('.'));
        for (QString& p : parts)
            p = ADb.driver()->escapeIdentifier(p, QSqlDriver::TableName);
        const QString table = parts.join(QLatin1Char('.'));
        FQuery.setForwardOnly(true);
        FQuery.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!FQuery.exec(QStringLiteral("select * from ") + table))
            throw EOrmelError(FQuery.lastError().text());
        for (int i = 0; i < FQuery.record().count(); ++i)
            FColumns.push_back(ImportColumn(FQuery.record().field(i)));
        QSqlQuery count(ADb);
        if (count.exec(QStringLiteral("select count(*) from ") + table) && count.next())
            FCount = count.value(0).toInt();
    }
    VariantArray Columns() const override { return FColumns; }
    int RowCount() const override { return FCount; }
    bool Next(VariantArray& ARow) override
    {
        if (!FQuery.next()) {
            if (FQuery.lastError().isValid())
                throw EOrmelError(FQuery.lastError().text());
            return false;
        }
        ARow.clear();
        for (int i = 0; i < static_cast<int>(FColumns.size()); ++i)
            ARow.push_back(ImportValue(FQuery.value(i)));
        return true;
    }

private:
    QSqlQuery FQuery;
    VariantArray FColumns;
    int FCount = -1;
};

// The drivers the machine's ODBC knows, by the names a connection text gives them.
QStringList OdbcDrivers()
{
    QStringList r;
    for (const QString& file : {QStringLiteral("/etc/odbcinst.ini"), QDir::homePath() + QStringLiteral("/.odbcinst.ini")}) {
        const QSettings ini(file, QSettings::IniFormat);
        for (const QString& g : ini.childGroups())
            if (g != QLatin1String("ODBC") && !r.contains(g))
                r << g;
    }
    return r;
}

} // namespace

QString ConnectionTextWithoutPassword(const QString& AText)
{
    static const QRegularExpression password(
        QStringLiteral("(^|;)\\s*(pwd|password)\\s*=\\s*(\\{[^}]*\\}|[^;]*)(;|$)"), QRegularExpression::CaseInsensitiveOption);
    QString t = AText;
    for (QRegularExpressionMatch m = password.match(t); m.hasMatch(); m = password.match(t))
        t.replace(m.capturedStart(), m.capturedLength(),
            m.captured(1).isEmpty() || m.captured(4).isEmpty() ? QString() : QStringLiteral(";"));
    return t;
}

namespace {

// The dotted parts of a line, a double-quoted part taken whole and without its quotes; a character the
// server takes in no table name (a dot, a blank inside a quoted name) becomes "_".
QStringList ImportExNameParts(const QString& ALine)
{
    QStringList parts {QString()};
    bool quoted = false;
    for (const QChar c : ALine) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (c == QLatin1Char('.') && !quoted)
            parts << QString();
        else
            parts.back() += c.isLetterOrNumber() || c == QLatin1Char('_') ? c : QLatin1Char('_');
    }
    return parts;
}

} // namespace

QString ImportExBaseName(const QString& ALine)
{
    return ImportExNameParts(ALine.trimmed()).back();
}

QStringList ImportExTableNames(const QStringList& ALines)
{
    QStringList names;
    auto taken = [&](const QString& AName) { return names.contains(AName, Qt::CaseInsensitive); };
    for (const QString& line : ALines) {
        QString name = ImportExBaseName(line);
        if (taken(name)) {
            QStringList parts = ImportExNameParts(line.trimmed());
            parts.removeAll(QString());
            name = parts.join(QLatin1Char('_'));
        }
        const QString base = name;
        for (int n = 2; taken(name); ++n)
            name = base + QLatin1Char('_') + QString::number(n);
        names << name;
    }
    return names;
}

TImportExFrm::TImportExFrm(QWidget* AParent)
    : TImportFrm(AParent)
    , FConnectionName(QStringLiteral("import-odbc-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    setObjectName(QStringLiteral("TImportExFrm"));
    using namespace forms;
    using Self = TImportExFrm;
    // the connection above the file's settings, the list's file below them
    static const TNode connectRow = Panel(TLayout::Horizontal,
        {Custom(ORMEL_MEMBER(cStringEdit)).WithStretch(1), Button(ORMEL_MEMBER(CStringBtn), QStringLiteral("Строка подключения")),
            Button(ORMEL_MEMBER(ConnectBtn), QStringLiteral("ПОДКЛЮЧИТЬ"))})
                                        .Tight();
    static const TNode listRow = Panel(TLayout::Horizontal,
        {Button(ORMEL_MEMBER(LoadFileBtn), QStringLiteral("Загрузить")),
            Button(ORMEL_MEMBER(SaveFileBtn), QStringLiteral("Сохранить")), Stretch()})
                                     .Tight();
    auto* box = static_cast<QVBoxLayout*>(LoadBox->layout());
    box->insertWidget(1, BuildWidget(FBuilt, *this, connectRow, LoadBox, nullptr));
    box->insertWidget(3, BuildWidget(FBuilt, *this, listRow, LoadBox, nullptr));
    // the source is a table of the connection: typed or taken from the list, no file to choose, no dialects, no deleted rows
    FilenameLabel->setText(QStringLiteral("Исходное имя таблицы"));
    FilenameEdit->setReadOnly(false);
    FilenameBtn->hide();
    DBFVersionCB->hide();
    if (QLabel* l = FBuilt.CaptionOf(DBFVersionCB))
        l->hide();
    WithDeletedCB->hide();
    lstOfFiles->setMaximumHeight(140);
    OpenImportFrm->setObjectName(QStringLiteral("OpenImportExFrm"));

    connect(CStringBtn, &QPushButton::clicked, this, [this] { Guarded([this] { CStringBtnClick(); }); });
    connect(ConnectBtn, &QPushButton::clicked, this, [this] { Guarded([this] { ConnectBtnClick(); }); });
    connect(LoadFileBtn, &QPushButton::clicked, this, [this] { Guarded([this] { LoadFileBtnClick(); }); });
    connect(SaveFileBtn, &QPushButton::clicked, this, [this] { Guarded([this] { SaveFileBtnClick(); }); });
    connect(cStringEdit, &QLineEdit::editingFinished, this, [this] { TableNameEditExit(); });
    connect(FilenameEdit, &QLineEdit::editingFinished, this, [this] { TableNameEditExit(); });

    OrmelProperties().FormStorageFileName = kStorage;
    // the connection text is kept without its password
    OrmelProperties().FormStorage().Add(
        QStringLiteral("cStringEdit.text"), [this] { return QVariant(ConnectionTextWithoutPassword(cStringEdit->text())); },
        [this](const QVariant& v) { cStringEdit->setText(v.toString()); });
    resize(640, 760);
}

TImportExFrm::~TImportExFrm()
{
    FSource.reset();
    if (QSqlDatabase::contains(FConnectionName)) {
        QSqlDatabase::database(FConnectionName, false).close();
        QSqlDatabase::removeDatabase(FConnectionName);
    }
}

bool TImportExFrm::Init()
{
    FormShow();
    return true;
}

void TImportExFrm::ApplyEnabling()
{
    TImportFrm::ApplyEnabling();
    const bool load = CanLoadCB->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*> {cStringEdit, CStringBtn, ConnectBtn, LoadFileBtn, SaveFileBtn})
        w->setEnabled(load);
}

void TImportExFrm::CStringBtnClick()
{
    // the connection's parts, put together as ODBC reads them
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Строка подключения"));
    auto* form = new QFormLayout(&d);
    auto* driver = new QComboBox(&d);
    driver->setEditable(true);
    driver->addItems(OdbcDrivers());
    auto* server = new QLineEdit(&d);
    auto* port = new QLineEdit(&d);
    auto* database = new QLineEdit(&d);
    auto* user = new QLineEdit(&d);
    auto* password = new QLineEdit(&d);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Драйвер"), driver);
    form->addRow(QStringLiteral("Сервер"), server);
    form->addRow(QStringLiteral("Порт"), port);
    form->addRow(QStringLiteral("База данных"), database);
    form->addRow(QStringLiteral("Пользователь"), user);
    form->addRow(QStringLiteral("Пароль"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return;
    QStringList parts;
    const auto add = [&](const char* AKey, const QString& AValue) {
        if (!AValue.trimmed().isEmpty())
            parts << QString::fromLatin1(AKey) + QStringLiteral("={") + AValue.trimmed() + QLatin1Char('}');
    };
    add("Driver", driver->currentText());
    add("Server", server->text());
    add("Port", port->text());
    add("Database", database->text());
    add("Uid", user->text());
    add("Pwd", password->text());
    if (!parts.isEmpty())
        cStringEdit->setText(parts.join(QLatin1Char(';')));
}

void TImportExFrm::ConnectBtnClick()
{
    FSource.reset();
    FSourceLine = -1;
    QSqlDatabase db = QSqlDatabase::contains(FConnectionName)
        ? QSqlDatabase::database(FConnectionName, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QODBC"), FConnectionName);
    db.close();
    db.setDatabaseName(cStringEdit->text());
    lstOfFiles->clear();
    bool connected = false;
    {
        services::THourGlass hourGlass;
        connected = db.isValid() && db.open();
    }
    if (!connected) {
        const QString why = db.isValid() ? db.lastError().text() : QStringLiteral("Драйвер ODBC не установлен.");
        services::ShowError(QStringLiteral("Ошибка подключения!\r\n\r\n") + why);
    } else {
        static const QRegularExpression hidden(QStringLiteral("apex|\\$|wwv"), QRegularExpression::CaseInsensitiveOption);
        QStringList tables = db.tables(QSql::Tables);
        tables.sort(Qt::CaseInsensitive);
        for (const QString& t : std::as_const(tables))
            if (!hidden.match(t).hasMatch())
                lstOfFiles->addItem(t);
    }
    RebuildEntries();
}

void TImportExFrm::RebuildEntries()
{
    Tables.clear();
    Paths.clear();
    QStringList lines;
    for (int i = 0; i < lstOfFiles->count(); ++i)
        lines << lstOfFiles->item(i)->text();
    const QStringList names = ImportExTableNames(lines);
    for (int i = 0; i < lines.size(); ++i) {
        Tables.push_back({(_CB->isChecked() ? QStringLiteral("_") : QString()) + names[i], 0});
        Paths.push_back(lines[i]);
    }
    if (!Tables.empty()) {
        OpenCDSCB->setEnabled(Tables.size() == 1);
        lstOfFiles->setCurrentRow(0);
        lstOfFilesClick();
    }
}

void TImportExFrm::lstOfFilesKeyDown(int AKey)
{
    const int row = lstOfFiles->currentRow();
    if (AKey != Qt::Key_Delete || row < 0)
        return;
    delete lstOfFiles->takeItem(row);
    RebuildEntries();
    if (lstOfFiles->count() > 0) {
        lstOfFiles->setCurrentRow(std::min(row, lstOfFiles->count() - 1));
        lstOfFilesClick();
    }
}

bool TImportExFrm::LoadListFrom(const QString& AFile)
{
    QFile f(AFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    lstOfFiles->clear();
    QTextStream in(&f);
    while (!in.atEnd())
        if (const QString line = in.readLine().trimmed(); !line.isEmpty())
            lstOfFiles->addItem(line);
    RebuildEntries();
    return true;
}

bool TImportExFrm::SaveListTo(const QString& AFile)
{
    QFile f(AFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (int i = 0; i < lstOfFiles->count(); ++i)
        out << lstOfFiles->item(i)->text() << '\n';
    return true;
}

void TImportExFrm::LoadFileBtnClick()
{
    QFileDialog d(this);
    ui::PrepareFileDialog(d);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setNameFilters({QStringLiteral("Файлы спиваков (*.lst)"), QStringLiteral("Все файлы (*.*)")});
    d.setDefaultSuffix(QStringLiteral("lst"));
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        LoadListFrom(d.selectedFiles().constFirst());
    RebuildEntries();
}

void TImportExFrm::SaveFileBtnClick()
{
    QFileDialog d(this, QStringLiteral("Укажите файл для сохранения"));
    ui::PrepareFileDialog(d);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setNameFilter(QStringLiteral("Файлы списков (*.lst)"));
    d.setDefaultSuffix(QStringLiteral("lst"));
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty())
        SaveListTo(d.selectedFiles().constFirst());
    RebuildEntries();
}

std::unique_ptr<TImportSource> TImportExFrm::OpenSource(int ALine)
{
    const QString name
        = (ALine >= 0 && ALine < static_cast<int>(Paths.size()) ? Paths[size_t(ALine)] : FilenameEdit->text()).trimmed();
    if (name.isEmpty()) {
        services::ShowError(QStringLiteral("Имя таблицы не определено!"));
        return nullptr;
    }
    QSqlDatabase db = QSqlDatabase::contains(FConnectionName) ? QSqlDatabase::database(FConnectionName) : QSqlDatabase();
    try {
        services::THourGlass hourGlass;
        if (!db.isOpen())
            throw EOrmelError(QStringLiteral("Нет подключения к источнику данных."));
        auto source = std::make_unique<TOdbcImportSource>(db, name);
        Status(QStringLiteral("Таблица успешно открыта"), QStringLiteral(" Записей: %1").arg(source->RowCount()));
        return source;
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        if (ALine >= 0 && ALine < static_cast<int>(Tables.size()))
            Tables[size_t(ALine)].State = 2;
        Status(QStringLiteral("Ошибка открытия таблицы"));
        services::ShowError(QStringLiteral("Ошибка открытия таблицы.\r\n\r\n") + QString::fromUtf8(e.what()));
        return nullptr;
    }
}

} // namespace ormel::client::reports
