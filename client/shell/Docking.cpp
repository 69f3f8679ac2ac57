#include "client/shell/Docking.h"

#include "client/services/Services.h"
#include "client/services/SystemConsts.h"
#include "client/services/TempDataSets.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ormel::client {

namespace {

std::vector<TDockFormInfo>& Registry()
{
    static std::vector<TDockFormInfo> r;
    return r;
}

struct TDockRow {
    const char* Alias;
    const char* Class;
    const char* Kinds; // "2,3,26"
    const char* Caption;
    const char* Desc; // null: the caption
};

// The cards' forms in their order; "*" classes are chosen by the constants.
constexpr TDockRow kDocks[] = {
    {"EClassification", "T_ClassificationFrm", "2", "Стадии процесса", "Стадии процесса (аварийный ЖФ)"},
    {"AppartADP", "T_AppartADPFrm", "2", "АДП", nullptr},
    {"EChecks", "T_ChecksFrm", "2", "Признаки", "Признаки (аварийный ЖФ)"},
    {"ECost", "T_CostFrm", "2", "Показатели", "Показатели (аварийный ЖФ)"},
    {"TransferGNG", "TTransferGNGCardFrm", "2", "Переводы", nullptr},
    {"Parts", "T_PartsFrm", "2", "Части помещений", nullptr},
    {"Resettlement", "TResettlementFrm", "2", "Переселение", nullptr},
    {"krNachPlat", "T_krNachPlatFrm", "2", "Кап. ремонт", nullptr},
    {"krSpSubjFragment", "T_krSpSubjFragmentFrm", "2", "Оператор (кап. ремонт)", nullptr},
    {"ADoljaSpis", "TAppartSpisFrm", "2", "Доли", nullptr},
    {"GRoom", "TAppartSpisFrm", "2", "Комнаты", nullptr},
    {"Nalog", "T_ApArFrm", "2", "Налоговый потенциал", nullptr},
    {"Zalog", "TArSpisFrm", "2", "Залоги", nullptr},
    {"ObjDolja", "T_ObjDoljaFrm", "2,3", "Объект, доли", nullptr},
    {"Arenda", "T_ApArFrm", "2,3,26", "Договоры (имущество)", nullptr},
    {"LArenda", "T_LandArFrm", "2,3,26", "Договоры (ЗУ)", nullptr},
    {"Map", "TMapFrm", "2,3,26", "Карты", nullptr},
    {"Owners", "*Owners", "2,3,26", "Субъекты права", nullptr},
    {"Koef", "T_KFrm", "2,3,26", "Коэффициенты", nullptr},
    {"LNazn", "T_LNaznFrm", "2,3,26", "Типы использования", nullptr},
    {"Auction", "T_AuctionFrm", "2,3,26", "Аукционы/Торги", nullptr},
    {"Zona", "T_ZonaFrm", "2,3,26", "Зона градостроительной ценности", "Зона градостроительной ценности (форма)"},
    {"ZonaFragment", "T_ZonaFragmentFrm", "2,3,26", "Зона градостроительной ценности",
        "Зона градостроительной ценности (фрагмент)"},
    {"Isk", "TIskSpisFrm", "2,3,26,4", "Иски", nullptr},
    {"Com", "T_ComFrm", "2,3,26,4", "Комиссии", nullptr},
    {"Dates", "T_DatesFrm", "2,3,26,4", "События", nullptr},
    {"Classification", "T_ClassificationFrm", "2,3,26,4", "Классификация", nullptr},
    {"Checks", "T_ChecksFrm", "2,3,26,4", "Признаки", nullptr},
    {"Cost", "T_CostFrm", "2,3,26,4", "Экономические показатели", nullptr},
    {"Code", "T_CodeFrm", "2,3,26,4", "Технические показатели", nullptr},
    {"Docs", "T_DocFrm", "2,3,26,4", "Документы", nullptr},
    {"Adr", "*Adr", "2,3,26,4", "Адреса объекта учета", nullptr},
    {"AdrLine", "T_AdrAsLineFragmentFrm", "2,3,26,4", "Основной адрес (фрагмент)", nullptr},
    {"ObjLand", "TObjLandFrm", "2,26", "Земельные участки объекта", nullptr},
    {"Blago", "T_BlagoFrm", "2,26", "Благоустройство", nullptr},
    {"Nazn", "T_NaznFrm", "2,26", "Назначение", nullptr},
    {"PomTypeFragment", "T_PomTypeFragmentFrm", "2,26", "Тип объекта", "Тип объекта (фрагмент)"},
    {"PomKindFragment", "T_PomKindFragmentFrm", "2,26", "Вид объекта", "Вид объекта (фрагмент)"},
    {"MIK", "TzkMainSpisFrm", "2,4", "Имущественный контроль", nullptr},
    {"MZK", "TzkMainSpisFrm", "3,4", "Земельный контроль", nullptr},
    {"LDoljaSpis", "TLandSpisFrm", "3,26", "Доли", nullptr},
    {"Obj", "TAppartSpisFrm", "3", "Объекты", nullptr},
    {"LNalog", "T_LandArFrm", "3", "Налоговый потенциал", nullptr},
    {"UrFizOwners", "T_OwnerFrm", "4", "Субъекты права", nullptr},
    {"TransferenceEstate", "TTransferenceEstateFrm", "4", "Передача имущества", nullptr},
    {"Bankrot", "T_BankrotFrm", "4", "Банкротство", nullptr},
    {"Balans", "T_BalansFrm", "4", "Фин. результаты", nullptr},
    {"UrFizNGNachPlat", "T_UNachPlatFrm", "4", "Платежи НИ, ДИ", nullptr},
    {"UrFizGNachPlat", "T_UNachPlatFrm", "4", "Платежи ЖФ", nullptr},
    {"UrFizRecNachPlat", "T_UNachPlatFrm", "4", "Платежи ОНР", nullptr},
    {"UrFizPrivatNachPlat", "T_UNachPlatFrm", "4", "Платежи ПРОДАЖА НФ", nullptr},
    {"UrFizLPrivatNachPlat", "T_UNachPlatFrm", "4", "Платежи продажа ЗУ", nullptr},
    {"UrFizLMPrivatNachPlat", "T_UNachPlatFrm", "4", "Платежи продажа ЗУ (разгр.)", nullptr},
    {"UrFizLNachPlat", "T_UNachPlatFrm", "4", "Платежи АРЕНДА ЗУ", nullptr},
    {"UrFizLMNachPlat", "T_UNachPlatFrm", "4", "Платежи АРЕНДА ЗУ (разгр.)", nullptr},
    {"UrFizServitudeNachPlat", "T_UNachPlatFrm", "4", "Платежи сервитут ЗУ", nullptr},
    {"UrFizMServitudeNachPlat", "T_UNachPlatFrm", "4", "Платежи сервитут ЗУ (разгр.)", nullptr},
    {"UrFizPermNachPlat", "T_UNachPlatFrm", "4", "Платежи разрешения", nullptr},
    {"UrFizRazmNONachPlat", "T_UNachPlatFrm", "4", "Платежи НТО", nullptr},
    {"UrFizONachPlat", "T_UNachPlatFrm", "4", "ПРОЧИЕ доходы", nullptr},
    {"UrFizPlatRai", "T_PlatRaiFragmentFrm", "4", "Район плательщика", "Район плательщика (фрагмент)"},
    {"UrFizObjAr", "TAppartSpisFrm", "4", "Имущество в пользовании", nullptr},
    {"UrFizObjOwner", "TAppartSpisFrm", "4", "Имущество в собственности", nullptr},
    {"UrFizObjNanimatel", "TAppartSpisFrm", "4", "Объекты проживания", nullptr},
    {"UrFizObjUK", "TAppartSpisFrm", "4", "Здания в управлении УК", nullptr},
    {"UrFizObjAkcii", "TAppartSpisFrm", "4", "Акции, доли, паи", nullptr},
    {"UrFizObjBal", "TAppartSpisFrm", "4", "Имущество на балансе", nullptr},
    {"UrFizLandBal", "TLandSpisFrm", "4", "ЗУ в землепользовании", nullptr},
    {"UrFizLandAr", "TLandSpisFrm", "4", "ЗУ в обременении", nullptr},
    {"UrFizLandOwner", "TLandSpisFrm", "4", "ЗУ в собственности", nullptr},
    {"UrFizNalog", "TArSpisFrm", "4", "Налоговый потенциал НИ", nullptr},
    {"UrFizArenda", "TArSpisFrm", "4", "Договоры на имущество", nullptr},
    {"UrFizArOther", "TArSpisFrm", "4", "Прочие доходы (отчеты)", nullptr},
    {"UrFizLNalog", "TLArSpisFrm", "4", "Налоговый потенциал ЗУ", nullptr},
    {"UrFizLArenda", "TLArSpisFrm", "4", "Договоры на ЗУ", nullptr},
    {"CMC", "TCMCSpisFrm", "4", "Очереди", nullptr},
    {"Pict", "T_PictFrm", "26", "Фото", nullptr},
    {"Files", "T_FilesFrm", "26", "Файлы", nullptr},
    {"Hist", "T_HistFrm", "26", "История объекта учета", nullptr},
    {"NameHist", "TUrFizNameHistFrm", "26", "История наименований", nullptr},
    {"Memorial", "T_MemorialFrm", "26", "Информация по памятнику историко-культурного значения", nullptr},
    {"NameEdit", "T_DBTextEditFragmentFrm", "26", "Наименование объекта учета", "Наименование объекта учета (фрагмент)"},
    {"FullNameEdit", "T_DBTextEditFragmentFrm", "26", "Полное наименование объекта учета",
        "Полное наименование объекта учета (фрагмент)"},
    {"PrimEdit", "T_DBMemoFragmentFrm", "26", "Примечание", "Примечание (фрагмент)"},
    {"BegDatEdit", "T_DBDateEditFragmentFrm", "26", "Дата начала", "Дата начала (фрагмент)"},
    {"EndDatEdit", "T_DBDateEditFragmentFrm", "26", "Дата окончания", "Дата окончания (фрагмент)"},
    {"NReestr", "T_NReestrFrm", "", "Номер в реестре", nullptr},
    {"KatZem", "T_KatZemFrm", "", "Категория земель", nullptr},
    {"PodReestr", "T_PodReestrFrm", "", "Подреестр", nullptr},
    {"Changes", "T_ChangesFrm", "", "Записи об изменении объекта учета", nullptr},
};

std::vector<int> Kinds(const char* AText)
{
    std::vector<int> r;
    for (const QString& k : QString::fromLatin1(AText).split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.push_back(k.toInt());
    return r;
}

bool ConstOn(const char* AName)
{
    return services::SystemConsts().Flag(QString::fromLatin1(AName));
}

QString Latin(const char* AText)
{
    return QString::fromLatin1(AText);
}

} // namespace

void RegisterDockForm(const QString& AClass, const QString& AAlias, const std::vector<int>& ACardTypes, const QString& ACaption,
    const QString& ADesc)
{
    if (AAlias.isEmpty())
        throw EOrmelError(QStringLiteral("Необходимо указать псевдоним формы!"));
    TDockFormInfo info {AClass, ACaption, AAlias, ADesc.isEmpty() ? ACaption : ADesc, ACardTypes};
    for (TDockFormInfo& e : Registry())
        if (e.Alias == AAlias) {
            e = std::move(info);
            return;
        }
    Registry().push_back(std::move(info));
}

const TDockFormInfo* FindDockFormInfo(const QString& AAlias)
{
    for (const TDockFormInfo& e : Registry())
        if (e.Alias == AAlias)
            return &e;
    return nullptr;
}

const std::vector<TDockFormInfo>& DockForms()
{
    return Registry();
}

void ClearDockForms()
{
    Registry().clear();
}

void RegisterDockForms()
{
    for (const TDockRow& r : kDocks) {
        QString cls = Latin(r.Class);
        if (cls == QLatin1String("*Owners"))
            cls = ConstOn("OldKazna") ? QStringLiteral("T_OwnerFrm") : QStringLiteral("T_OwnerKaznaFrm");
        else if (cls == QLatin1String("*Adr"))
            cls = ConstOn("UseFIASAdr") ? QStringLiteral("T_AdrFIASFrm")
                : ConstOn("WithAdrEx")  ? QStringLiteral("T_AdrExFrm")
                                        : QStringLiteral("T_AdrFrm");
        RegisterDockForm(
            cls, Latin(r.Alias), Kinds(r.Kinds), QString::fromUtf8(r.Caption), r.Desc ? QString::fromUtf8(r.Desc) : QString());
    }
    if (!services::HasServices())
        return;
    db::TDataSet& groups = services::RefBookDataSet(QStringLiteral("cfgSpAttributeGroupsCDS"));
    groups.DisableControls();
    struct TEnable {
        db::TDataSet& D;
        ~TEnable() { D.EnableControls(); }
    } enable {groups};
    for (groups.First(); !groups.Eof(); groups.Next()) {
        const QString name = groups.FieldByName(QStringLiteral("Name")).AsString();
        RegisterDockForm(QStringLiteral("TAttributeFrm"),
            QStringLiteral("Attributes_") + groups.FieldByName(QStringLiteral("ID")).AsString(), {2, 3, 4, 26}, name,
            name + QStringLiteral(" (атрибуты)"));
    }
}

QByteArray ReplaceParentForm(const QByteArray& ALayout, const QString& ACardName)
{
    QList<QByteArray> lines = ALayout.split('\n');
    for (QByteArray& line : lines) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith("ParentForm=")) {
            const qsizetype at = line.indexOf("ParentForm=");
            line = line.left(at) + "ParentForm=" + ACardName.toUtf8() + (line.endsWith('\r') ? "\r" : "");
        }
    }
    return lines.join('\n');
}

bool UserDockLayoutStorable(const TDateTime& AStoredLastAccess, const TDateTime& ACardTimeStamp)
{
    return AStoredLastAccess == ACardTimeStamp;
}

TDockLayoutChoice LoadDockLayout(int AReestr, int AMenuItemID, const QString& ACardName, int AUserID, bool ADesignMode)
{
    TDockLayoutChoice r;
    const QString base = QStringLiteral("select ID, Layout, LastAccess from design.DockLayouts where Reestr_ID = :Reestr and ");
    std::unique_ptr<TOrmelClientDataSet> rows;
    if (AMenuItemID != 0) {
        rows = services::CreateTempDataSet(base + QStringLiteral("ReestrMenuID = :Item order by ID"), true);
        rows->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Reestr")).SetValue(Variant(int32_t(AReestr)));
        rows->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Item")).SetValue(Variant(int32_t(AMenuItemID)));
        rows->Open();
    }
    if (!rows || rows->IsEmpty()) {
        rows = services::CreateTempDataSet(base + QStringLiteral("ReestrMenuID is null order by ID"), true);
        rows->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Reestr")).SetValue(Variant(int32_t(AReestr)));
        rows->Open();
    }
    if (rows->IsEmpty())
        return r;
    rows->First();
    r.ID = rows->FieldByName(QStringLiteral("ID")).AsInteger();
    r.Layout = ReplaceParentForm(rows->FieldByName(QStringLiteral("Layout")).AsBytes(), ACardName);
    if (ADesignMode)
        return r;
    r.TimeStamp = rows->FieldByName(QStringLiteral("LastAccess")).AsDateTime();
    std::unique_ptr<TOrmelClientDataSet> user = services::CreateTempDataSet(
        QStringLiteral("select Layout, LastAccess from design.UserDockLayouts where User_ID = :UserID and DockLayouts_ID = :ID"),
        true);
    user->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("UserID")).SetValue(Variant(int32_t(AUserID)));
    user->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("ID")).SetValue(Variant(int32_t(r.ID)));
    user->Open();
    // sizes saved before the register's layout was saved again no longer fit it
    if (!user->IsEmpty() && user->FieldByName(QStringLiteral("LastAccess")).AsDateTime() > r.TimeStamp)
        r.UserLayout = user->FieldByName(QStringLiteral("Layout")).AsBytes();
    return r;
}

QString NewPageAlias(const QDateTime& AWhen)
{
    QString t = AWhen.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")).trimmed();
    t.remove(QRegularExpression(QStringLiteral("[.:/\\- ]")));
    return QStringLiteral("Page") + t;
}

TManageDesignPageFrm::TManageDesignPageFrm(QWidget* AOwner)
    : QDialog(AOwner)
{
    setObjectName(QStringLiteral("ManageDesignPageFrm"));
    setWindowTitle(QStringLiteral("Настройки дополнительной вкладки"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    TitleEdit = new QLineEdit(this);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    IndexEdit = new QSpinBox(this);
    IndexEdit->setObjectName(QStringLiteral("IndexEdit"));
    auto* index = new QHBoxLayout;
    index->addWidget(IndexEdit);
    index->addWidget(new QLabel(QStringLiteral("(0 - оставить текущий)"), this));
    form->addRow(QStringLiteral("Заголовок вкладки"), TitleEdit);
    form->addRow(QStringLiteral("Порядковый №"), index);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, [this] { SaveExitBtnClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TManageDesignPageFrm::SetPage(const QString& ATitle, int AIndex, int APages, bool AForEdit)
{
    IndexEdit->setMinimum(2);
    IndexEdit->setMaximum(AForEdit ? APages - 1 : APages);
    TitleEdit->setText(ATitle);
    IndexEdit->setValue(AIndex + 1);
}

void TManageDesignPageFrm::SaveExitBtnClick()
{
    if (TitleEdit->text().isEmpty()) {
        if (services::HasServices())
            services::ShowWarning(QStringLiteral("Укажите заголовок вкладки!"));
        else
            ui::ShowWarningMsg(QStringLiteral("Укажите заголовок вкладки!"), QStringLiteral("Пропущен параметр"));
        TitleEdit->setFocus();
        return;
    }
    accept();
}

} // namespace ormel::client
