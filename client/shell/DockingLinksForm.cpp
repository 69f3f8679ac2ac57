/*
 * Edits the links between registers and dock containers in client-side working copies. The
 * constructor builds the window, opens a copy of the container directory and fills the tree.
 * Choosing a register fills the check list from the form registry and ticks what that register's
 * link set holds. A tick or untick changes that set at once, while the server hears of it when
 * SaveChanges sends the sets together. The window keeps the sets of registers visited earlier, so
 * edits survive moving between nodes. InnerInInit separates marks set by code from marks set by
 * the user.
 */
#include "client/shell/DockingLinksForm.h"

#include "client/forms/FormDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "client/shell/Docking.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

namespace ormel::client {

ORMEL_REGISTER_WINDOW(TManageDocksReestrFrm, &TManageDocksReestrFrm::Init);

// The body is empty because a reference to this function is enough for the linker to take this
// object file from a static library, and the registration above with it.
void RegisterManageDocksReestrWindow()
{
}

namespace {

// Register nodes carry the address of their TReestrInfo under this role. Group nodes carry
// nothing, so reading the role from them gives 0, which NodeChosen takes as "no register".
constexpr int kInfoRole = Qt::UserRole + 1;

QString Text(const char* AText)
{
    return QString::fromUtf8(AText);
}

// CreateCDSFrom is given client datasets here, while the services may return the base type; a
// dataset of another kind raises an error with its name instead of passing on a null pointer.
db::TClientDataSet* ClientSource(db::TDataSet& ADataSet)
{
    auto* c = dynamic_cast<db::TClientDataSet*>(&ADataSet);
    if (!c)
        throw EOrmelError(QStringLiteral("Набор данных ") + ADataSet.Name() + QStringLiteral(" не является клиентским"));
    return c;
}

} // namespace

TManageDocksReestrFrm::TManageDocksReestrFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("ManageDocksReestrFrm"));
    setWindowTitle(Text("Настройка привязки контейнеров к реестрам"));
    setWindowFlags(
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    resize(820, 560);

    using namespace forms;
    using Self = TManageDocksReestrFrm;
    // Built once and shared by later instances, which works because it names members of the class
    // and not the widgets of one window.
    static const TNode kLayout = Panel(TLayout::Vertical,
        {
            Splitter(true,
                {
                    Group(Text("Реестры"), TLayout::Vertical,
                        {
                            Label(ORMEL_MEMBER(ReestrNote), Text("Выберите реестр, чтобы отобразить привязанные доки")),
                            Custom(Member(&Self::Tree, "ReestrTree")).WithStretch(1),
                        })
                        .WithStretch(1),
                    Group(Text("Контейнеры"), TLayout::Vertical,
                        {
                            Label(ORMEL_MEMBER(DocksNote),
                                Text("Отметьте необходимые контейнеры для привязки их к выбраному реестру")),
                            Custom(ORMEL_MEMBER(DocksCheckList)).WithStretch(1),
                            Panel(TLayout::Horizontal,
                                {
                                    Button(ORMEL_MEMBER(SetupLayoutBtn), Text("Настроить макет"))
                                        .WithHint(Text("Настроить основной макет карточки реестра")),
                                    Stretch(),
                                })
                                .Tight(),
                        })
                        .WithStretch(1),
                })
                .WithStretch(1),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(SaveBtn), Text("Сохранить")), Button(ORMEL_MEMBER(CancelBtn), Text("Отмена"))})
                .Tight(),
        });
    // The widget members are null until Build has run, so the settings below have to follow it.
    Build(*this, kLayout, this);
    ReestrNote->setWordWrap(true);
    DocksNote->setWordWrap(true);
    Tree->setHeaderHidden(true);
    DocksCheckList->setSortingEnabled(true);
    // Nothing can be ticked before a register is chosen, as there is no link set to write to yet.
    DocksCheckList->setEnabled(false);
    SetupLayoutBtn->setEnabled(false);
    SaveBtn->setDefault(true);

    _SpDocksCDS = services::CreateCDSFrom(ClientSource(services::RefBookDataSet(QStringLiteral("SpDocksCDS"))));
    _SpDocksCDS->Open();

    // The left join keeps types without a query name; their DisableMenu is null, so the filter
    // lets them through and they arrive with an empty GroupName.
    auto rows = services::CreateTempDataSet(
        QStringLiteral("select m.ID, m.Name, n.Name as GroupName, m.cfgSpQueryName_ID as CardType from cfg.SpType m "
                       "left join cfg.SpQueryName n on n.ID = m.cfgSpQueryName_ID where coalesce(m.IsDel, 'N') = 'N' "
                       "and (n.DisableMenu is null or not n.DisableMenu) order by m.cfgSpTableName_ID, m.Name"));
    const QIcon groupIcon = style()->standardIcon(QStyle::SP_DirIcon), reestrIcon = style()->standardIcon(QStyle::SP_FileIcon);
    QTreeWidgetItem* group = nullptr;
    QString groupName;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString name = rows->FieldByName(QStringLiteral("GroupName")).AsString();
        // A group starts where the name differs from the previous row's. The null test is needed
        // for a first row with an empty name, which would equal the initial groupName and leave
        // its node without a parent.
        if (!group || name != groupName) {
            group = new QTreeWidgetItem(Tree, {name});
            group->setIcon(0, groupIcon);
            groupName = name;
        }
        auto* node = new QTreeWidgetItem(group, {rows->FieldByName(QStringLiteral("Name")).AsString()});
        node->setIcon(0, reestrIcon);
        // The infos are held by pointer so that their addresses stay put when the vector grows;
        // the nodes store those addresses.
        FInfos.push_back(std::make_unique<TReestrInfo>(
            rows->FieldByName(QStringLiteral("ID")).AsInteger(), rows->FieldByName(QStringLiteral("CardType")).AsInteger()));
        node->setData(0, kInfoRole, QVariant::fromValue(quintptr(FInfos.back().get())));
    }
    services::FreeCDS(rows);

    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* ANode) {
        // An exception must not travel out of a slot into Qt's event loop, so errors from loading
        // the links end here as a message.
        try {
            NodeChosen(ANode);
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    connect(DocksCheckList, &QListWidget::itemChanged, this, [this](QListWidgetItem* AItem) { ItemChecked(AItem); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    connect(SetupLayoutBtn, &QPushButton::clicked, this, [this] { SetupLayoutBtnClick(); });
    Loaded();
}

// The link sets are owned by FLinks; _ReestrDockLinksCDS merely points at one of them and is not
// freed on its own.
TManageDocksReestrFrm::~TManageDocksReestrFrm()
{
    for (auto& [reestr, links] : FLinks)
        services::FreeCDS(links);
    services::FreeCDS(_SpDocksCDS);
}

// Later calls for the same register return the same set with its unsaved edits. The reference
// stays valid while other registers are added, since the map holds pointers.
TOrmelClientDataSet& TManageDocksReestrFrm::LinksOf(int AReestr)
{
    auto it = FLinks.find(AReestr);
    if (it != FLinks.end())
        return *it->second;
    // the links' provider reads one register's links at a time
    auto links = services::CreateCDSFrom(
        ClientSource(services::Services().DataSets().ClientDataSet(QStringLiteral("ReestrDockLinksCDS"))));
    // The key has to be set before Open, which reads the rows for it. The parameter is created
    // when the copied dataset has none of that name.
    db::TParam* key = links->Params().FindParam(QStringLiteral("Key_ID"));
    (key ? *key : links->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Key_ID")))
        .SetValue(Variant(int32_t(AReestr)));
    links->Open();
    return *FLinks.emplace(AReestr, std::move(links)).first->second;
}

// Gives 0 when the directory lacks the alias, which ItemChecked treats as an error. The search
// moves the directory's cursor, so callers must not rely on its current row afterwards.
int TManageDocksReestrFrm::SpDocksIDOf(const QString& AAlias) const
{
    for (_SpDocksCDS->First(); !_SpDocksCDS->Eof(); _SpDocksCDS->Next())
        if (_SpDocksCDS->FieldByName(QStringLiteral("Alias")).AsString() == AAlias)
            return _SpDocksCDS->FieldByName(QStringLiteral("ID")).AsInteger();
    return 0;
}

// Rebuilds the list in two passes: first the registered forms that fit the card type, unticked,
// then a tick for each stored link whose alias is in the list.
void TManageDocksReestrFrm::NodeChosen(QTreeWidgetItem* ANode)
{
    const auto* info = ANode ? reinterpret_cast<const TReestrInfo*>(ANode->data(0, kInfoRole).value<quintptr>()) : nullptr;
    DocksCheckList->setEnabled(info != nullptr);
    if (!info) {
        SetupLayoutBtn->setEnabled(false);
        return;
    }
    InnerInInit = true;
    // The destructor resets the flag and the repainting on an exception too. Without that, a
    // failed load would leave ItemChecked ignoring the user's clicks.
    struct TDone {
        TManageDocksReestrFrm& F;
        ~TDone()
        {
            F.InnerInInit = false;
            F.DocksCheckList->setUpdatesEnabled(true);
        }
    } done {*this};
    DocksCheckList->setUpdatesEnabled(false);
    DocksCheckList->clear();
    for (const TDockFormInfo& form : DockForms()) {
        // A form listed for card types 3 and 5 is offered to a register of type 5 and skipped for
        // one of type 4.
        if (std::find(form.FCardTypeList.begin(), form.FCardTypeList.end(), info->FCardType) == form.FCardTypeList.end())
            continue;
        auto* item = new QListWidgetItem(form.Desc, DocksCheckList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // The alias identifies the item later; the visible description is just text, and sorting
        // may change the row.
        item->setData(Qt::UserRole, form.Alias);
    }
    CurrentReestrID = info->FReestr;
    _ReestrDockLinksCDS = &LinksOf(CurrentReestrID);
    // Links store the directory's ID while list items carry aliases, so each link is translated
    // first. A link to a container that is not in the list gets no tick and stays in the set
    // untouched.
    for (_ReestrDockLinksCDS->First(); !_ReestrDockLinksCDS->Eof(); _ReestrDockLinksCDS->Next()) {
        const int dock = _ReestrDockLinksCDS->FieldByName(QStringLiteral("SpDocks_ID")).AsInteger();
        if (!_SpDocksCDS->Locate(QStringLiteral("ID"), Variant(int32_t(dock))))
            throw EOrmelError(Text("Не удалось получить псевдоним контейнера!"));
        const QString alias = _SpDocksCDS->FieldByName(QStringLiteral("Alias")).AsString();
        for (int i = 0; i < DocksCheckList->count(); ++i)
            if (DocksCheckList->item(i)->data(Qt::UserRole).toString() == alias) {
                DocksCheckList->item(i)->setCheckState(Qt::Checked);
                break;
            }
    }
    SetupLayoutBtn->setEnabled(DocksCheckList->count() > 0);
}

// Turns a user's tick into a new link row and an untick into a deletion, both in the current
// register's working copy.
void TManageDocksReestrFrm::ItemChecked(QListWidgetItem* AItem)
{
    if (InnerInInit || !AItem || !_ReestrDockLinksCDS)
        return;
    const QString alias = AItem->data(Qt::UserRole).toString();
    const bool checked = AItem->checkState() == Qt::Checked;
    try {
        const int dock = SpDocksIDOf(alias);
        if (checked) {
            if (dock == 0)
                throw EOrmelError(Text("Выбранный контейнер не найден в справочнике! Обратитесь к разработчикам!"));
            const TDockFormInfo* form = FindDockFormInfo(alias);
            TOrmelClientDataSet& links = *_ReestrDockLinksCDS;
            links.Append();
            links.FieldByName(QStringLiteral("ID")).SetAsInteger(services::GetGenValue(QStringLiteral("ReestrDockLinks"), true));
            links.FieldByName(QStringLiteral("Reestr_ID")).SetAsInteger(CurrentReestrID);
            links.FieldByName(QStringLiteral("SpDocks_ID")).SetAsInteger(dock);
            // Fragments start without a title, other forms with one; an alias missing from the
            // registry counts as not a fragment.
            links.FieldByName(QStringLiteral("ShowTitle")).SetValue(Variant(!(form && form->FIsFragment)));
            links.FieldByName(QStringLiteral("LastAccess")).SetValue(Variant(services::GetServerDate()));
            links.Post();
        } else {
            if (dock == 0)
                throw EOrmelError(Text("Не удалось найти запись в справочнике контейнеров!"));
            if (!_ReestrDockLinksCDS->Locate(QStringLiteral("SpDocks_ID"), Variant(int32_t(dock))))
                throw EOrmelError(Text("Не удалось найти связь между контейнером и реестром для удаления!"));
            _ReestrDockLinksCDS->Delete();
        }
    } catch (const std::exception& e) {
        // A failure between Append and Post leaves the row half filled in insert state, so it is
        // dropped. A failed deletion has no such row.
        if (_ReestrDockLinksCDS->State() == db::dsInsert)
            _ReestrDockLinksCDS->Cancel();
        // the mark goes back, so that the list says what the links are
        InnerInInit = true;
        // Setting the mark fires itemChanged again; the raised flag keeps that from being taken as
        // a user's click and changing the links back.
        AItem->setCheckState(checked ? Qt::Unchecked : Qt::Checked);
        InnerInInit = false;
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

// Looks at the link sets alone, because this class never edits the container directory.
bool TManageDocksReestrFrm::HasChanges() const
{
    for (const auto& [reestr, links] : FLinks)
        if (links->ChangeCount() > 0)
            return true;
    return false;
}

// The sets go out in one call, the directory ahead of the links that refer to it. On failure the
// working copies are kept, so the user can try again.
bool TManageDocksReestrFrm::SaveChanges()
{
    std::vector<db::TClientDataSet*> all {_SpDocksCDS.get()};
    for (auto& [reestr, links] : FLinks)
        all.push_back(links.get());
    if (!services::ApplyCDSArray(all, 2, 0, 0, 0)) {
        services::ShowError(Text("Не удалось сохранить изменения!"));
        return false;
    }
    return true;
}

void TManageDocksReestrFrm::SaveBtnClick()
{
    if (SaveChanges())
        accept();
}

void TManageDocksReestrFrm::CancelBtnClick()
{
    for (auto& [reestr, links] : FLinks)
        links->CancelUpdates();
    reject();
}

// Pending links are saved before the card opens; any answer but the first button, or a failed
// save, leaves the user in this window.
void TManageDocksReestrFrm::SetupLayoutBtnClick()
{
    if (CurrentReestrID == 0)
        return;
    if (HasChanges()) {
        if (services::AskButtons(Text("Есть несохраненные изменения. Сохранить изменения и продолжить?"), ui::miConfirmation,
                {Text("Да"), Text("Отмена")}, 2)
            != 1)
            return;
        if (!SaveChanges())
            return;
    }
    services::ShowObjectCard(0, CurrentReestrID, 7);
}

} // namespace ormel::client
