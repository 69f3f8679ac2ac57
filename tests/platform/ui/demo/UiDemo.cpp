// A window to look at: a card with an editor of every value kind bound to a memory dataset and a
// document link with two linked documents, beside a grid grouped by district with footer sums. Run under Xvfb with --screenshot
// FILE to save what the screen shows and quit.
#include "db/DataSource.h"
#include "db/MemDataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelGrid.h"

#include <QApplication>
#include <QFormLayout>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

using namespace ormel;
using namespace ormel::ui;

namespace {

// Parses text to keep the decimal exact; the result of the parse is not checked, so the literal
// must be well formed.
Variant Dec(const char* t)
{
    Decimal d;
    Decimal::TryParse(QString::fromLatin1(t), d);
    return Variant(d);
}
Variant Money(const char* t)
{
    Currency c;
    Currency::TryParse(QString::fromLatin1(t), c);
    return Variant(c);
}

// The card's editors reach PremCDS through DS, while the grid is attached to it directly, so both
// work on one dataset and its current record. The constructor goes from data to card to grid,
// since the later steps refer to fields by name.
class TPremisesCardFrm : public QWidget {
public:
    TPremisesCardFrm()
    {
        setWindowTitle(QStringLiteral("Помещения"));
        // Comes first: the editors, the document link and the column lookups below all name fields
        // that FillData creates.
        FillData();
        DS.SetDataSet(&PremCDS);
        // an editor of every value kind, each bound to its field
        static const std::pair<const char*, const char*> kEditors[] = {{"Код", "ID"}, {"Наименование", "Name"},
            {"Район", "District"}, {"Площадь, кв. м", "Area"}, {"Арендная плата", "Rent"}, {"Дата учёта", "Since"},
            {"Проверено", "Checked"}, {"Действует", "Active"}, {"Вид", "Kind"}, {"Примечание", "Note"}, {"Скан", "Scan"}};
        auto* lay = new QVBoxLayout(this);
        Splitter = new QSplitter(this);
        CardPanel = new QWidget(Splitter);
        CardPanel->setMinimumWidth(380);
        auto* form = new QFormLayout(CardPanel);
        // Captions are Cyrillic and need fromUtf8; field names are plain ASCII, for which
        // fromLatin1 is enough. Kind is the lookup field, so this row is bound to the name and not
        // to the Kind_ID behind it.
        for (const auto& [caption, field] : kEditors) {
            auto* e = new TOrmelDataEditor(CardPanel);
            e->SetDataSource(&DS);
            e->SetDataField(QString::fromLatin1(field));
            form->addRow(QString::fromUtf8(caption), e);
        }
        Splitter->addWidget(CardPanel);
        lay->addWidget(Splitter);
        // The link's key, number and date are fields of the premises row itself; the list to
        // choose from comes separately, from DocsCDS through DocsSource.
        DocEdit = new TOrmelDocEdit(CardPanel);
        DocEdit->SetDataSource(&DS);
        DocEdit->SetDataField(QStringLiteral("Docs_ID"));
        DocEdit->NDocFieldName = QStringLiteral("NDoc");
        DocEdit->DDocFieldName = QStringLiteral("DDoc");
        DocEdit->SetListSource(&DocsSource, QStringLiteral("ID"), QStringLiteral("Name"));
        // The layout is the one held by form above. A row added without a caption spans both of
        // its columns.
        static_cast<QFormLayout*>(CardPanel->layout())->addRow(DocEdit);
        // Made without a parent; addWidget hands it to the splitter, which then owns it.
        Grid = new TOrmelGrid;
        Splitter->addWidget(Grid);
        TOrmelGridDBTableView& v = *Grid->ActiveView();
        v.SetDataSet(&PremCDS);
        TDataSetProxy& p = v.DataController();
        // Looks columns up by field name, so the settings below keep working when the AddField
        // calls in FillData are reordered. A renamed field has to be changed here too.
        const auto col = [&](const char* n) { return FindColumnIndexByFieldName(v, QString::fromLatin1(n)); };
        // District is hidden because the rows are grouped by it below; Kind_ID because the Kind
        // column stands for it.
        for (const char* hidden : {"Note", "Scan", "Kind_ID", "Checked", "District", "Docs_ID", "NDoc", "DDoc"})
            v.header()->setSectionHidden(col(hidden), true);
        v.header()->resizeSection(col("ID"), 90);
        v.header()->resizeSection(col("Name"), 190);
        v.FooterVisible = true;
        // Over the six rows the areas add up to 789.00, and the five rents that are not null to
        // 45701.75.
        p.SetSummaries({{col("Area"), TSummaryKind::skSum}, {col("Rent"), TSummaryKind::skSum}});
        p.sort(col("Name"));
        // Gives three groups of two rows: 101 and 103, 102 and 104, 105 and 106. Expanding comes
        // after this call because there are no groups before it.
        p.SetGroupColumns({col("District")});
        v.ExpandGroups();
        v.Loaded();
        // Index 1 is the grid, added after the card, so the grid takes the extra width when the
        // window grows.
        Splitter->setStretchFactor(1, 1);
        PremCDS.SetRecNo(2);
        resize(1180, 560);
    }

    // These widgets belong to their Qt parents and are deleted with the window; the pointers here
    // must not be deleted by hand.
    QSplitter* Splitter;
    QWidget* CardPanel;
    TOrmelGrid* Grid;
    TOrmelDocEdit* DocEdit;

private:
    void FillData()
    {
        KindsCDS.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        KindsCDS.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 40);
        KindsCDS.Open();
        KindsCDS.AppendRecord({1, "Нежилое помещение"});
        KindsCDS.AppendRecord({2, "Квартира"});
        KindsCDS.AppendRecord({3, "Подвал"});
        // Takes the label as UTF-8. AddField returns the new field, so it can be labelled in the
        // same statement.
        const auto label = [](db::TField& f, const char* l) { f.SetDisplayLabel(QString::fromUtf8(l)); };
        label(PremCDS.AddField(QStringLiteral("ID"), TFieldType::ftInteger), "Код");
        label(PremCDS.AddField(QStringLiteral("Name"), TFieldType::ftString, 60), "Наименование");
        label(PremCDS.AddField(QStringLiteral("District"), TFieldType::ftString, 30), "Район");
        label(PremCDS.AddField(QStringLiteral("Area"), TFieldType::ftBCD, 2), "Площадь");
        label(PremCDS.AddField(QStringLiteral("Rent"), TFieldType::ftCurrency), "Аренда");
        label(PremCDS.AddField(QStringLiteral("Since"), TFieldType::ftDate), "Дата учёта");
        label(PremCDS.AddField(QStringLiteral("Checked"), TFieldType::ftDateTime), "Проверено");
        label(PremCDS.AddField(QStringLiteral("Active"), TFieldType::ftBoolean), "Действует");
        PremCDS.AddField(QStringLiteral("Kind_ID"), TFieldType::ftInteger);
        label(PremCDS.AddField(QStringLiteral("Note"), TFieldType::ftMemo), "Примечание");
        label(PremCDS.AddField(QStringLiteral("Scan"), TFieldType::ftBlob), "Скан");
        PremCDS.AddField(QStringLiteral("Docs_ID"), TFieldType::ftInteger);
        PremCDS.AddField(QStringLiteral("NDoc"), TFieldType::ftString, 20);
        PremCDS.AddField(QStringLiteral("DDoc"), TFieldType::ftDate);
        // Added last, so the value lists below can end at DDoc, with 14 values each. Row 104, for
        // example, has Kind_ID 3 and gets "Подвал" from KindsCDS.
        auto& kind = PremCDS.AddField(QStringLiteral("Kind"), TFieldType::ftString, 40, db::TFieldKind::fkLookup);
        label(kind, "Вид");
        kind.SetLookupDataSet(&KindsCDS);
        kind.SetKeyFields(QStringLiteral("Kind_ID"));
        kind.SetLookupKeyFields(QStringLiteral("ID"));
        kind.SetLookupResultField(QStringLiteral("Name"));
        PremCDS.Open();
        DocsCDS.FieldDefs().Add(QStringLiteral("ID"), TFieldType::ftInteger);
        DocsCDS.FieldDefs().Add(QStringLiteral("Name"), TFieldType::ftString, 60);
        DocsCDS.Open();
        DocsCDS.AppendRecord({8, "Распоряжение № 16"});
        DocsCDS.AppendRecord({9, "Акт приёма-передачи"});
        DocsSource.SetDataSet(&DocsCDS);
        // Hour and minute default to 0, so one helper serves the date fields and Checked: at(2020,
        // 1, 15) is midnight, at(2024, 3, 1, 10, 30) is half past ten.
        const auto at
            = [](int y, int m, int d, int h = 0, int n = 0) { return Variant(TDateTime::EncodeDateTime(y, m, d, h, n)); };
        // Filler bytes that give the Scan field a value of 2048 bytes; they are not an image.
        const QByteArray scan(2048, 'x');
        // Only this row has a scan, and only this one fills all three document fields. Its Docs_ID
        // 7 has no row in DocsCDS, which holds 8 and 9; row 102 links to 8.
        PremCDS.AppendRecord({101, "Ёлочный базар", "Центральный", Dec("120.50"), Money("15000"), at(2020, 1, 15),
            at(2024, 3, 1, 10, 30), true, 1, "Сезонная аренда.\nДоговор продлён.", scan, 7, "15-р", at(2024, 3, 5)});
        PremCDS.AppendRecord({102, "Аптека «Здоровье»", "Заречный", Dec("64.25"), Money("23500.5"), at(2019, 3, 1),
            at(2024, 2, 12, 9, 0), true, 1, "Первый этаж жилого дома", Variant::Null(), 8, "16", Variant::Null()});
        PremCDS.AppendRecord({103, "Квартира № 12", "Центральный", Dec("48.10"), Money("0.25"), Variant::Null(), Variant::Null(),
            false, 2, Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()});
        PremCDS.AppendRecord(
            {104, "Подвал под склад", "Заречный", Dec("210.00"), Variant::Null(), at(2021, 7, 4), at(2023, 11, 20, 16, 45), true,
                3, "Требуется ремонт", Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()});
        PremCDS.AppendRecord(
            {105, "Ателье «Игла»", "Ленинский", Dec("35.75"), Money("7200"), at(2018, 12, 31), at(2024, 1, 9, 14, 5), false, 1,
                Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()});
        PremCDS.AppendRecord({106, "Библиотека", "Ленинский", Dec("310.40"), Money("1"), at(2015, 6, 1), Variant::Null(), true, 1,
            Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()});
    }
    // PremCDS looks up into KindsCDS and is declared after it, so it is destroyed first.
    db::TMemDataSet KindsCDS, PremCDS, DocsCDS;
    db::TDataSource DS, DocsSource;
};

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any widget is made; frm, declared later, is also destroyed before it.
    QApplication app(argc, argv);
    app.setApplicationDisplayName(QStringLiteral("Реестр имущества"));
    TPremisesCardFrm frm;
    frm.move(10, 10);
    frm.show();
    const QStringList args = app.arguments();
    const qsizetype shot = args.indexOf(QStringLiteral("--screenshot"));
    // indexOf gives -1 when the option is absent, and index 0 is the program's name. With
    // "--screenshot a.png" the list has 3 items, shot is 1 and the file is item 2. Without a file
    // name 2 < 2 fails, and the window simply stays open.
    if (shot > 0 && shot + 1 < args.size()) {
        const QString file = args[shot + 1];
        QTimer::singleShot(800, &app, [&] {
            QScreen* s = QGuiApplication::primaryScreen();
            s->grabWindow(0).save(file);
            app.quit();
        });
    }
    return app.exec();
}
