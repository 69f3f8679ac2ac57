#include "client/filters/objects/Criteria.h"

#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/LookupFilters.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SprCommonRecord.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/StateLists.h"
#include "db/DataSet.h"
#include "ui/EmptyDate.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelTreeListCombo.h"

#include <QAction>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace ormel::client::filters::objects {

namespace {

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

constexpr double kNoNumber = -1e15; // the number editors' empty value, shown blank

// Whether the book's check list gives way to its tree list: the constant "<book>WithTree" ("SpLNaznCDS":
// "SpLNaznWithTree") is 'Y'.
bool TreeWanted(const TCriterion& ARow)
{
    if (!*ARow.Tree || !*ARow.Book || !services::HasServices())
        return false;
    QString book = QString::fromLatin1(ARow.Book);
    if (book.endsWith(QLatin1String("CDS")))
        book.chop(3);
    return services::ReadConstValue(book + QStringLiteral("WithTree"), QStringLiteral("N"), true) == QLatin1String("Y");
}

// A tree list offers the rows of the window's registers while it is being edited, and the whole book again
// when it is left.
class TTreeListFocus : public QObject {
public:
    TTreeListFocus(ui::TOrmelDBTreeListCombo* ATree, const TCriteriaSet* ASet)
        : QObject(ATree)
        , FSet(ASet)
    {
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        auto* tree = static_cast<ui::TOrmelDBTreeListCombo*>(parent());
        try {
            if (AEvent->type() == QEvent::FocusIn && AObject == tree)
                SetTreeListComboFilter(tree, {.Item = FSet->Item});
            else if (AEvent->type() == QEvent::FocusOut && AObject == tree && !tree->DroppedDown())
                ClearTreeListComboFilterSafe(tree);
        } catch (const std::exception&) {
            // a list that cannot be narrowed is offered whole
        }
        return false;
    }

private:
    const TCriteriaSet* FSet;
};

class TLookupFocus : public QObject {
public:
    TLookupFocus(ui::TOrmelLookupComboBox* AEditor, const TCriteriaSet* ASet)
        : QObject(AEditor)
        , FSet(ASet)
    {
    }

protected:
    bool eventFilter(QObject* AObject, QEvent* AEvent) override
    {
        auto* editor = static_cast<ui::TOrmelLookupComboBox*>(parent());
        try {
            if (AEvent->type() == QEvent::FocusIn) {
                const auto base = FSet->ListBaseFilter.find(editor->objectName());
                SetLookupComboFilter(
                    editor, {.Item = FSet->Item, .BaseFilter = base == FSet->ListBaseFilter.end() ? QString() : base->second()});
            } else if (AEvent->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(AEvent)->reason() != Qt::PopupFocusReason)
                ResetLookupComboFilter(editor);
        } catch (const std::exception&) {
            // a list that cannot be narrowed is offered whole
        }
        (void)AObject;
        return false;
    }

private:
    const TCriteriaSet* FSet;
};

} // namespace

QStringList OperatorWords(TOps AOps)
{
    const QStringList texts = {U("Содержит"), U("Не содержит"), U("Равно"), U("Не равно"), U("Начинается с"),
        U("Не начинается с"), U("Не заполнено"), U("Заполнено")};
    const QStringList numbers = {U("="), U("<>"), U("<"), U("<="), U(">"), U(">="), U("Не заполнено"), U("Заполнено")};
    const QStringList refs = {U("="), U("<>"), U("Не заполнено"), U("Заполнено")};
    const QStringList group = {U("В группе"), U("Не в группе")};
    const QString absent = U("Отсутствует");
    switch (AOps) {
    case TOps::T: return texts;
    case TOps::TPlus: return texts + QStringList {absent};
    case TOps::TG: return texts + group;
    case TOps::T1:
        return {U("Равно"), U("Содержит"), U("Не содержит"), U("Не равно"), U("Начинается с"), U("Не начинается с"),
            U("Не заполнено"), U("Заполнено")};
    case TOps::FullAdr:
        return {U("Содержит"), U("Не содержит"), U("Начинается с"), U("Не начинается с"), U("Не заполнено"), U("Заполнено")};
    case TOps::N: return numbers;
    case TOps::NPlus: return numbers + QStringList {absent};
    case TOps::NG: return numbers + group;
    case TOps::NNoFilled: return numbers.mid(0, 7);
    case TOps::K: return numbers.mid(0, 6) + QStringList {U("Присутствует"), absent};
    case TOps::R: return refs;
    case TOps::RPlus: return refs + QStringList {absent};
    case TOps::P: return {QString(), U("Присутствует"), absent};
    case TOps::F: return {QString(), U("Заполнено"), U("Не заполнено")};
    case TOps::D: return {QString(), U("ДА"), U("НЕТ")};
    case TOps::Y: return {QString(), U("Да"), U("Нет")};
    case TOps::Eq: return {U("=")};
    }
    return {};
}

void TCriteriaSet::Make(std::span<const TCriterion> ARows, QWidget* AOwner, const TPlace& APlace)
{
    for (const TCriterion& r : ARows) {
        FRows.push_back(r);
        QWidget* op = nullptr;
        if (*r.OpEdit && !FEditors.count(QString::fromLatin1(r.OpEdit))) {
            auto* c = new ui::TOrmelComboBox(AOwner);
            c->setObjectName(QString::fromLatin1(r.OpEdit));
            c->addItems(OperatorWords(r.Ops));
            c->setMinimumWidth(110);
            FEditors[c->objectName()] = c;
            op = c;
        }
        QWidget* value = nullptr;
        const QString name = QString::fromLatin1(r.Edit);
        if (!name.isEmpty() && !FEditors.count(name)) {
            switch (r.Kind) {
            case TKind::Text: value = new QLineEdit(AOwner); break;
            case TKind::Memo: {
                auto* m = new ui::TOrmelMemo(AOwner);
                m->setFixedHeight(48);
                m->setToolTip(U("(значения указываются либо в столбик, либо через запятую)"));
                value = m;
                break;
            }
            case TKind::Check: value = new ui::TOrmelCheckComboBox(AOwner); break;
            case TKind::Lookup: value = new ui::TOrmelLookupComboBox(AOwner); break;
            case TKind::Number: {
                auto* n = new ui::TOrmelCurrencyEdit(AOwner);
                n->setDecimals(r.Decimals);
                n->setRange(kNoNumber, 1e15);
                n->setSpecialValueText(QStringLiteral(" "));
                n->setButtonSymbols(QAbstractSpinBox::NoButtons);
                n->setValue(kNoNumber);
                value = n;
                break;
            }
            case TKind::Date:
            case TKind::OnDate: {
                auto* d = new ui::TOrmelDateEdit(AOwner);
                ui::AllowEmptyDate(d, QDate(1900, 1, 1));
                if (r.Kind == TKind::OnDate)
                    d->setToolTip(U("На дату"));
                value = d;
                break;
            }
            case TKind::Choice: {
                auto* c = new ui::TOrmelComboBox(AOwner);
                c->addItems(OperatorWords(r.Ops));
                value = c;
                break;
            }
            case TKind::Flag: break;
            }
            if (value) {
                value->setObjectName(name);
                FEditors[name] = value;
            }
        }
        ui::TOrmelDBTreeListCombo* tree = nullptr;
        if (value && r.Kind == TKind::Check && TreeWanted(r)) {
            tree = new ui::TOrmelDBTreeListCombo(AOwner);
            tree->setObjectName(QString::fromLatin1(r.Tree));
            tree->OrmelProperties().CheckGroups = true; // several ticked rows give one in-list
            tree->installEventFilter(new TTreeListFocus(tree, this));
            FEditors[tree->objectName()] = tree;
            value->hide();
        }
        if (!APlace || (!op && !value))
            continue;
        QFormLayout* place = APlace(r.Group);
        if (!place)
            continue;
        auto* line = new QWidget(AOwner);
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        if (op)
            h->addWidget(op);
        if (value)
            h->addWidget(value, 1);
        else
            h->addStretch(1);
        if (tree)
            h->addWidget(tree, 1);
        place->addRow(U(r.Label), line);
    }
}

QWidget* TCriteriaSet::Editor(const QString& AName) const
{
    auto it = FEditors.find(AName);
    return it == FEditors.end() ? nullptr : it->second;
}

ui::TOrmelDBTreeListCombo* TCriteriaSet::ShownTree(const TCriterion& ARow) const
{
    return *ARow.Tree ? Ed<ui::TOrmelDBTreeListCombo>(QString::fromLatin1(ARow.Tree)) : nullptr;
}

const TCriterion* TCriteriaSet::Row(const QString& AEditName) const
{
    for (const TCriterion& r : FRows)
        if (AEditName == QLatin1String(r.Edit))
            return &r;
    return nullptr;
}

namespace {

// The form layout and the row widget (operator and value) an editor stands in.
std::pair<QFormLayout*, QWidget*> RowOf(QWidget* AEditor)
{
    QWidget* line = AEditor ? AEditor->parentWidget() : nullptr;
    QWidget* holder = line ? line->parentWidget() : nullptr;
    auto* form = holder ? qobject_cast<QFormLayout*>(holder->layout()) : nullptr;
    if (!form || form->indexOf(line) < 0)
        return {nullptr, nullptr};
    return {form, line};
}

} // namespace

void TCriteriaSet::SetRowVisible(const QString& AEditName, bool AVisible)
{
    const auto [form, line] = RowOf(Editor(AEditName));
    if (form)
        form->setRowVisible(line, AVisible);
}

bool TCriteriaSet::RowVisible(const QString& AEditName) const
{
    const auto [form, line] = RowOf(Editor(AEditName));
    return form && !line->isHidden();
}

QLabel* TCriteriaSet::RowLabel(const QString& AEditName) const
{
    const auto [form, line] = RowOf(Editor(AEditName));
    return form ? qobject_cast<QLabel*>(form->labelForField(line)) : nullptr;
}

QString TCriteriaSet::Op(const QString& AComboName) const
{
    if (auto* c = Ed<QComboBox>(AComboName))
        return c->currentText();
    return {};
}

QString TCriteriaSet::Op(const TCriterion& ARow) const
{
    return *ARow.OpEdit ? Op(QString::fromLatin1(ARow.OpEdit)) : QStringLiteral("=");
}

TDateTime TCriteriaSet::DateOf(const QString& AEditName) const
{
    auto* d = Ed<QDateEdit>(AEditName);
    if (!d || d->date() <= d->minimumDate())
        return TDateTime();
    return TDateTime::FromQDate(d->date());
}

bool TCriteriaSet::HasValue(const QString& AEditName) const
{
    if (const TCriterion* row = Row(AEditName))
        if (ui::TOrmelDBTreeListCombo* tree = ShownTree(*row))
            return tree->OrmelProperties().CheckedCount() > 0 || !tree->OrmelProperties().KeyValue().IsEmptyOrNull();
    QWidget* w = Editor(AEditName);
    if (auto* cc = dynamic_cast<ui::TOrmelCheckComboBox*>(w))
        return !GetCheckComboIDArray(cc).empty();
    if (auto* lc = dynamic_cast<ui::TLookupCombo*>(w))
        return !lc->Key().IsEmptyOrNull();
    if (auto* n = dynamic_cast<ui::TOrmelCurrencyEdit*>(w))
        return n->value() > kNoNumber && !n->cleanText().trimmed().isEmpty();
    if (auto* d = dynamic_cast<QDateEdit*>(w))
        return d->date() > d->minimumDate();
    if (auto* m = dynamic_cast<ui::TOrmelMemo*>(w))
        return !m->toPlainText().trimmed().isEmpty();
    if (auto* l = dynamic_cast<QLineEdit*>(w))
        return !l->text().trimmed().isEmpty();
    return false;
}

QString TCriteriaSet::Add(const TCriterion& ARow, QString& AWhere, QString& AFilterStr) const
{
    const QString F = U(ARow.Column), C = U(ARow.Caption), O = Op(ARow);
    QWidget* w = Editor(QString::fromLatin1(ARow.Edit));
    switch (ARow.Kind) {
    case TKind::Text:
        return AddTextCondition(F, C, O, dynamic_cast<QLineEdit*>(w), AWhere, AFilterStr, ARow.Cadastral, ARow.Cadastral);
    case TKind::Memo:
        return AddTextCondition(F, C, O, dynamic_cast<ui::TOrmelMemo*>(w), AWhere, AFilterStr, ARow.Cadastral, ARow.Cadastral);
    case TKind::Check:
        if (ui::TOrmelDBTreeListCombo* tree = ShownTree(ARow))
            return AddTreeListComboCondition(F, C, O, tree, AWhere, AFilterStr);
        return AddCheckComboCondition(F, C, O, dynamic_cast<ui::TOrmelCheckComboBox*>(w), AWhere, AFilterStr);
    case TKind::Lookup: return AddLookupCondition(F, C, O, dynamic_cast<ui::TOrmelLookupComboBox*>(w), AWhere, AFilterStr);
    case TKind::Number: return AddCurrencyCondition(F, C, O, dynamic_cast<ui::TOrmelCurrencyEdit*>(w), AWhere, AFilterStr);
    case TKind::Date:
        return AddDateCondition(
            F, C, O, DateOf(QString::fromLatin1(ARow.Edit)), AWhere, AFilterStr, QString::fromLatin1(ARow.NullDate));
    case TKind::Flag: return O.isEmpty() ? QString() : AddNoValueCondition(F, C, O, AWhere, AFilterStr);
    case TKind::OnDate:
    case TKind::Choice: return {};
    }
    return {};
}

void TCriteriaSet::AddAll(const char* AAcc, QString& AWhere, QString& AFilterStr) const
{
    for (const TCriterion& r : FRows)
        if (qstrcmp(r.Acc, AAcc) == 0)
            Add(r, AWhere, AFilterStr);
}

void TCriteriaSet::FillReferenceLists()
{
    if (!services::HasServices())
        return;
    for (const TCriterion& r : FRows) {
        if (!*r.Book)
            continue;
        QWidget* w = Editor(QString::fromLatin1(r.Edit));
        try {
            if (ui::TOrmelDBTreeListCombo* tree = ShownTree(r)) {
                if (!tree->property("listed").toBool()) {
                    db::TDataSet& list = services::Services().RefBook(QString::fromLatin1(r.Book));
                    if (!list.Active())
                        list.Open();
                    tree->OrmelProperties().SetListSource(
                        &list, QStringLiteral("ID"), QStringLiteral("Parent_ID"), QStringLiteral("Name"));
                    tree->setProperty("listed", true);
                }
            }
            if (auto* cc = dynamic_cast<ui::TOrmelCheckComboBox*>(w)) {
                if (cc->count() > 0)
                    continue;
                const QString book = QString::fromLatin1(r.Book);
                // the object states are the in-memory list of the states an object may take
                if (book.endsWith(QLatin1String("MemDS")) && services::SpStateMemDS(book).IsEmpty())
                    services::CreateSpStateMemDS();
                const bool memory = book.endsWith(QLatin1String("MemDS"));
                db::TDataSet& list = memory ? services::SpStateMemDS(book) : services::Services().RefBook(book);
                auto accept = ListAccept.find(QString::fromLatin1(r.Edit));
                // the book's rows of the window's registers, as its list filter says; the shared book's own
                // filter back afterwards
                // a book the server does not offer raises here and leaves the list empty, without a message box
                if (!list.Active())
                    list.Open();
                const auto fill = [&] {
                    FillCheckComboBox(
                        cc, list, accept == ListAccept.end() ? std::function<bool(db::TDataSet&)>() : accept->second);
                };
                if (memory)
                    fill();
                else
                    WithLookupFilter(list, {.Item = Item}, fill);
            } else if (auto* lc = dynamic_cast<ui::TOrmelLookupComboBox*>(w)) {
                if (lc->ListDataSet())
                    continue;
                db::TDataSet& list = services::Services().RefBook(QString::fromLatin1(r.Book));
                if (!list.Active())
                    list.Open();
                lc->SetListSource(&list, QStringLiteral("ID"), QStringLiteral("Name"));
            }
        } catch (const std::exception&) {
            // a book that cannot be read leaves its criterion without items
        }
    }
}

void TCriteriaSet::Reset()
{
    for (auto& [name, w] : FEditors) {
        const QSignalBlocker block(w);
        if (auto* tree = dynamic_cast<ui::TOrmelDBTreeListCombo*>(w)) {
            tree->ClearValue();
        } else if (auto* cc = dynamic_cast<ui::TOrmelCheckComboBox*>(w)) {
            UncheckAllCheckCombo(cc);
        } else if (auto* lc = dynamic_cast<ui::TLookupCombo*>(w)) {
            lc->SetKey(Variant::Null());
        } else if (auto* c = dynamic_cast<QComboBox*>(w)) {
            c->setCurrentIndex(c->count() > 0 ? 0 : -1);
        } else if (auto* n = dynamic_cast<ui::TOrmelCurrencyEdit*>(w)) {
            n->setValue(kNoNumber);
        } else if (auto* d = dynamic_cast<QDateEdit*>(w)) {
            d->setDate(d->minimumDate());
        } else if (auto* m = dynamic_cast<ui::TOrmelMemo*>(w)) {
            m->clear();
        } else if (auto* l = dynamic_cast<QLineEdit*>(w)) {
            l->clear();
        }
    }
}

void TCriteriaSet::FilterListOnEnter(const QString& AEditName)
{
    if (auto* lc = Ed<ui::TOrmelLookupComboBox>(AEditName))
        lc->installEventFilter(new TLookupFocus(lc, this));
}

bool SelectWord(QComboBox* ACombo, const QString& AWord)
{
    if (!ACombo)
        return false;
    for (int i = 0; i < ACombo->count(); ++i)
        if (ACombo->itemText(i).compare(AWord, Qt::CaseInsensitive) == 0) {
            ACombo->setCurrentIndex(i);
            return true;
        }
    return false;
}

bool UserBaseAccepts(db::TDataSet& ARow)
{
    const int base = services::HasServices() ? services::GetCurrentUserBaseID() : 0;
    const db::TField* f = ARow.FindField(QStringLiteral("SpBase_ID"));
    return base <= 0 || !f || f->IsNull() || f->AsInteger() == base;
}

bool OfLevel(db::TDataSet& ARow, int AUr)
{
    const db::TField* ur = ARow.FindField(QStringLiteral("Ur"));
    return (!ur || ur->IsNull() || ur->AsInteger() == AUr) && UserBaseAccepts(ARow);
}

void PutChoice(TCriteriaSet& ASet, const QString& AEditName, int AID, const QString& AName)
{
    // a tree list in the check list's place takes the chosen row as its key
    if (const TCriterion* row = ASet.Row(AEditName))
        if (ui::TOrmelDBTreeListCombo* tree = ASet.ShownTree(*row)) {
            ASet.FillReferenceLists();
            tree->ClearValue();
            tree->OrmelProperties().SetKeyValue(Variant(int32_t(AID)));
            return;
        }
    QWidget* w = ASet.Editor(AEditName);
    if (auto* cc = dynamic_cast<ui::TOrmelCheckComboBox*>(w)) {
        ASet.FillReferenceLists();
        SetCheckComboStates(cc, {AID});
    } else if (auto* lc = dynamic_cast<ui::TLookupCombo*>(w)) {
        ASet.FillReferenceLists();
        lc->SetKey(Variant(int32_t(AID)));
    } else if (auto* n = dynamic_cast<ui::TOrmelCurrencyEdit*>(w)) {
        n->setValue(AID);
    } else if (auto* l = dynamic_cast<QLineEdit*>(w)) {
        l->setText(AName);
    }
}

namespace {

services::TSprColumn3 Column3Of(const char* AText)
{
    const QStringList p = U(AText).split(QLatin1Char('|'));
    return {p.value(0), p.value(1), p.value(2), p.value(2)};
}

// The choice a list window left: its code, or nothing when it closed without one.
std::optional<int> Chosen(bool AShown)
{
    if (!AShown || !services::SprChoice().Choose)
        return std::nullopt;
    return int(services::SprChoice().ID);
}

} // namespace

bool TChooser::Run(const TChooseAction& A, TCriteriaSet& ASet, QWidget* AOwner) const
{
    TChooseArgs args;
    if (Before)
        Before(A, args);
    const QString edit = QString::fromLatin1(A.Edit);
    const QString table = QString::fromLatin1(A.Table);
    const QString caption = U(A.Caption);
    services::TClientServices& svc = services::Services();
    // the book's own dataset: the one the editor lists, else the table's
    const TCriterion* row = ASet.Row(edit);
    const QString bookName = row && *row->Book ? QString::fromLatin1(row->Book) : table + QStringLiteral("CDS");
    const auto book = [&] { return &svc.RefBook(bookName); };
    const auto koef
        = [&] { return &svc.RefBook(*A.Koef ? QString::fromLatin1(A.Koef) : QLatin1Char('_') + table + QStringLiteral("KCDS")); };
    services::SprChoice().Choose = false;
    std::optional<int> id;
    QString name;
    switch (A.Kind) {
    case TChoose::Book:
        id = Chosen(services::ShowSpr(
            book(), table, caption, true, AOwner, nullptr, args.Level >= 0 ? args.Level : A.Level, args.MasterID, args.Np));
        break;
    case TChoose::BookK:
        id = Chosen(services::ShowSprK(book(), koef(), table, caption, true, AOwner, nullptr, args.MasterID, args.Np));
        break;
    case TChoose::BookC3:
        id = Chosen(services::ShowSprC3(book(), table, caption, Column3Of(A.Column3), true, AOwner, nullptr, args.MasterID));
        break;
    case TChoose::BookKC3:
        id = Chosen(services::ShowSprKC3(
            book(), koef(), table, caption, Column3Of(A.Column3), A.Level, true, AOwner, nullptr, args.MasterID, args.Np));
        break;
    case TChoose::Subject:
    case TChoose::SubjectID:
        id = Chosen(
            services::ShowUrFizSpis(services::GetReestrItemByWorkName(QStringLiteral("sUrFiz")), 0, true, QString(), QString()));
        if (id && A.Kind == TChoose::Subject)
            name = services::SprChoice().Name.AsString();
        break;
    case TChoose::Objects:
        id = Chosen(services::ShowAppartSpis(services::GetReestrItemByWorkName(args.WorkName), 0, true, QString(), QString()));
        break;
    case TChoose::Land:
        id = Chosen(services::ShowLandSpis(
            services::GetReestrItemByWorkName(QStringLiteral("sLandTable")), 0, true, QString(), QString()));
        break;
    case TChoose::Build:
        id = Chosen(services::ShowBuildSpis(110, 0, true));
        if (id && *id == 0)
            id.reset();
        break;
    case TChoose::MassOper: {
        const auto* current = ASet.Ed<ui::TLookupCombo>(edit);
        const Variant key = current ? current->Key() : Variant::Null();
        id = Chosen(services::ShowMassOperProtocol(key.IsEmptyOrNull() ? 0 : key.AsInteger(), true));
        break;
    }
    }
    if (!id)
        return false;
    // a line takes the name when it is a name's criterion, else the code
    if (name.isEmpty()
        && (A.Kind == TChoose::Book || A.Kind == TChoose::BookK || A.Kind == TChoose::BookC3 || A.Kind == TChoose::BookKC3))
        name = services::SprChoice().Name.AsString();
    if (name.isEmpty())
        name = QString::number(*id);
    PutChoice(ASet, edit, *id, name);
    if (After)
        After(A);
    return true;
}

void TChooser::AddButtons(std::span<const TChooseAction> AActions, TCriteriaSet& ASet, QWidget* AOwner)
{
    for (const TChooseAction& a : AActions) {
        QWidget* w = ASet.Editor(QString::fromLatin1(a.Edit));
        auto* line = w ? w->parentWidget() : nullptr;
        auto* h = line ? qobject_cast<QHBoxLayout*>(line->layout()) : nullptr;
        if (!h || h->indexOf(w) < 0)
            continue;
        const bool book
            = a.Kind == TChoose::Book || a.Kind == TChoose::BookK || a.Kind == TChoose::BookC3 || a.Kind == TChoose::BookKC3;
        auto* action = new QAction(QStringLiteral("..."), AOwner);
        action->setIconText(action->text()); // the button shows the dots, which an icon text would drop
        action->setObjectName(QString::fromLatin1(a.Action));
        action->setToolTip(book                                                ? U("Выбрать из справочника")
                : (a.Kind == TChoose::Subject || a.Kind == TChoose::SubjectID) ? U("Выбрать субъекта")
                                                                               : U("Выбрать из списка"));
        const TChooseAction* row = &a;
        QObject::connect(action, &QAction::triggered, AOwner, [this, row, &ASet, AOwner] {
            try {
                Run(*row, ASet, AOwner);
            } catch (const std::exception& e) {
                if (*row->Caption)
                    services::ShowSprCallError(U(row->Caption), QString::fromUtf8(e.what()));
                else
                    services::ShowError(QString::fromUtf8(e.what()));
            }
        });
        auto* button = new QToolButton(line);
        button->setObjectName(QString::fromLatin1(a.Action) + QStringLiteral("Btn"));
        button->setDefaultAction(action);
        h->insertWidget(h->indexOf(w) + 1, button);
    }
}

} // namespace ormel::client::filters::objects
