#include "client/shell/DockingLinksForm.h"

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
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ormel::client {

ORMEL_REGISTER_WINDOW(TManageDocksReestrFrm, &TManageDocksReestrFrm::Init);

void RegisterManageDocksReestrWindow()
{
}

namespace {

constexpr int kInfoRole = Qt::UserRole + 1;

QString Text(const char* AText)
{
    return QString::fromUtf8(AText);
}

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

    auto* lay = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QGroupBox(Text("Реестры"), splitter);
    auto* leftLay = new QVBoxLayout(left);
    auto* leftNote = new QLabel(Text("Выберите реестр, чтобы отобразить привязанные доки"), left);
    leftNote->setWordWrap(true);
    leftLay->addWidget(leftNote);
    Tree = new QTreeWidget(left);
    Tree->setObjectName(QStringLiteral("ReestrTree"));
    Tree->setHeaderHidden(true);
    leftLay->addWidget(Tree, 1);
    auto* right = new QGroupBox(Text("Контейнеры"), splitter);
    auto* rightLay = new QVBoxLayout(right);
    auto* rightNote = new QLabel(Text("Отметьте необходимые контейнеры для привязки их к выбраному реестру"), right);
    rightNote->setWordWrap(true);
    rightLay->addWidget(rightNote);
    DocksCheckList = new QListWidget(right);
    DocksCheckList->setObjectName(QStringLiteral("DocksCheckList"));
    DocksCheckList->setSortingEnabled(true);
    DocksCheckList->setEnabled(false);
    rightLay->addWidget(DocksCheckList, 1);
    SetupLayoutBtn = new QPushButton(Text("Настроить макет"), right);
    SetupLayoutBtn->setObjectName(QStringLiteral("SetupLayoutBtn"));
    SetupLayoutBtn->setToolTip(Text("Настроить основной макет карточки реестра"));
    SetupLayoutBtn->setEnabled(false);
    rightLay->addWidget(SetupLayoutBtn, 0, Qt::AlignLeft);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    lay->addWidget(splitter, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SaveBtn = new QPushButton(Text("Сохранить"), this);
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    SaveBtn->setDefault(true);
    CancelBtn = new QPushButton(Text("Отмена"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    lay->addLayout(buttons);

    _SpDocksCDS = services::CreateCDSFrom(ClientSource(services::RefBookDataSet(QStringLiteral("SpDocksCDS"))));
    _SpDocksCDS->Open();

    auto rows = services::CreateTempDataSet(
        QStringLiteral("select m.ID, m.Name, n.Name as GroupName, m.cfgSpQueryName_ID as CardType from cfg.SpType m "
                       "left join cfg.SpQueryName n on n.ID = m.cfgSpQueryName_ID where coalesce(m.IsDel, 'N') = 'N' "
                       "and (n.DisableMenu is null or not n.DisableMenu) order by m.cfgSpTableName_ID, m.Name"));
    const QIcon groupIcon = style()->standardIcon(QStyle::SP_DirIcon), reestrIcon = style()->standardIcon(QStyle::SP_FileIcon);
    QTreeWidgetItem* group = nullptr;
    QString groupName;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString name = rows->FieldByName(QStringLiteral("GroupName")).AsString();
        if (!group || name != groupName) {
            group = new QTreeWidgetItem(Tree, {name});
            group->setIcon(0, groupIcon);
            groupName = name;
        }
        auto* node = new QTreeWidgetItem(group, {rows->FieldByName(QStringLiteral("Name")).AsString()});
        node->setIcon(0, reestrIcon);
        FInfos.push_back(std::make_unique<TReestrInfo>(
            rows->FieldByName(QStringLiteral("ID")).AsInteger(), rows->FieldByName(QStringLiteral("CardType")).AsInteger()));
        node->setData(0, kInfoRole, QVariant::fromValue(quintptr(FInfos.back().get())));
    }
    services::FreeCDS(rows);

    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* ANode) {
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

TManageDocksReestrFrm::~TManageDocksReestrFrm()
{
    for (auto& [reestr, links] : FLinks)
        services::FreeCDS(links);
    services::FreeCDS(_SpDocksCDS);
}

TOrmelClientDataSet& TManageDocksReestrFrm::LinksOf(int AReestr)
{
    auto it = FLinks.find(AReestr);
    if (it != FLinks.end())
        return *it->second;
    // the links' provider reads one register's links at a time
    auto links = services::CreateCDSFrom(
        ClientSource(services::Services().DataSets().ClientDataSet(QStringLiteral("ReestrDockLinksCDS"))));
    db::TParam* key = links->Params().FindParam(QStringLiteral("Key_ID"));
    (key ? *key : links->Params().CreateParam(TFieldType::ftInteger, QStringLiteral("Key_ID")))
        .SetValue(Variant(int32_t(AReestr)));
    links->Open();
    return *FLinks.emplace(AReestr, std::move(links)).first->second;
}

int TManageDocksReestrFrm::SpDocksIDOf(const QString& AAlias) const
{
    for (_SpDocksCDS->First(); !_SpDocksCDS->Eof(); _SpDocksCDS->Next())
        if (_SpDocksCDS->FieldByName(QStringLiteral("Alias")).AsString() == AAlias)
            return _SpDocksCDS->FieldByName(QStringLiteral("ID")).AsInteger();
    return 0;
}

void TManageDocksReestrFrm::NodeChosen(QTreeWidgetItem* ANode)
{
    const auto* info = ANode ? reinterpret_cast<const TReestrInfo*>(ANode->data(0, kInfoRole).value<quintptr>()) : nullptr;
    DocksCheckList->setEnabled(info != nullptr);
    if (!info) {
        SetupLayoutBtn->setEnabled(false);
        return;
    }
    InnerInInit = true;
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
        if (std::find(form.FCardTypeList.begin(), form.FCardTypeList.end(), info->FCardType) == form.FCardTypeList.end())
            continue;
        auto* item = new QListWidgetItem(form.Desc, DocksCheckList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        item->setData(Qt::UserRole, form.Alias);
    }
    CurrentReestrID = info->FReestr;
    _ReestrDockLinksCDS = &LinksOf(CurrentReestrID);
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
        if (_ReestrDockLinksCDS->State() == db::dsInsert)
            _ReestrDockLinksCDS->Cancel();
        // the mark goes back, so that the list says what the links are
        InnerInInit = true;
        AItem->setCheckState(checked ? Qt::Unchecked : Qt::Checked);
        InnerInInit = false;
        services::ShowError(QString::fromUtf8(e.what()));
    }
}

bool TManageDocksReestrFrm::HasChanges() const
{
    for (const auto& [reestr, links] : FLinks)
        if (links->ChangeCount() > 0)
            return true;
    return false;
}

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
