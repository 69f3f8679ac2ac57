// A band report of 10 000 rows rendered to PDF beside the least work it stands on: the report's
// template (a title, a page header, a row band of four texts, a summary with a count and a total,
// a page footer with the page numbers) prepared over 10 000 rows in memory and written with the
// program's PDF writer, against a bare QPdfWriter loop that draws the same texts in the same places
// and breaks the pages at the same rows. Both sides lay out the same values; the report alone
// evaluates its expressions and totals.
//
// Run:  build/bench/client/bench_report_pdf --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
#include "client/reports/BandReport.h"
#include "db/ClientDataSet.h"

#include <QApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace ormel;
using namespace ormel::client::reports;

namespace {

const QByteArray kTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<Report Name="Реестр">
 <DataSet Name="Main">select 1</DataSet>
 <Page Width="210" Height="297" Margin="10">
  <ReportTitle Height="12"><Memo Width="0" Height="10" FontSize="14" Bold="1" Align="Center">Реестр договоров аренды</Memo></ReportTitle>
  <PageHeader Height="6"><Memo Width="20">№</Memo><Memo Left="20" Width="60">Номер</Memo><Memo Left="80" Width="40">Дата</Memo><Memo Left="120" Width="50">Сумма</Memo></PageHeader>
  <MasterData DataSet="Main" Height="5"><Memo Width="20">[Line#]</Memo><Memo Left="20" Width="60">[Main."Num"]</Memo><Memo Left="80" Width="40">[Main."Dat"]</Memo><Memo Left="120" Width="50" Align="Right">[Main."Sum"]</Memo></MasterData>
  <ReportSummary Height="6"><Memo Width="0">Всего [COUNT(Main)]: [SUM(Main."Sum")]</Memo></ReportSummary>
  <PageFooter Height="5"><Memo Width="0" Align="Center">[Page#] из [TotalPages#]</Memo></PageFooter>
 </Page>
</Report>)";

constexpr int kRows = 10000;

QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_report_pdf";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

std::unique_ptr<db::TClientDataSet>& Rows()
{
    static std::unique_ptr<db::TClientDataSet> ds = [] {
        auto d = std::make_unique<db::TClientDataSet>();
        d->FieldDefs().Add(QStringLiteral("Num"), TFieldType::ftString, 20);
        d->FieldDefs().Add(QStringLiteral("Dat"), TFieldType::ftString, 10);
        d->FieldDefs().Add(QStringLiteral("Sum"), TFieldType::ftFloat);
        d->CreateDataSet();
        for (int i = 1; i <= kRows; ++i)
            d->AppendRecord({Variant(QStringLiteral("%1/2024-%2").arg(100 + i % 900).arg(i, 5, 10, QLatin1Char('0'))),
                Variant(QStringLiteral("%1.%2.2024")
                            .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                            .arg(1 + i % 12, 2, 10, QLatin1Char('0'))),
                Variant(1000.0 + i * 0.37)});
        return d;
    }();
    return ds;
}

QTemporaryDir& Dir()
{
    static QTemporaryDir d;
    return d;
}

void BM_BandReportOfRowsToPDF(benchmark::State& state)
{
    App();
    db::TClientDataSet& rows = *Rows();
    const QString file = Dir().filePath(QStringLiteral("report.pdf"));
    int pages = 0;
    for (auto _ : state) {
        TBandReport r;
        r.LoadFromXML(kTemplate);
        r.DataProvider = [&](const TBandDataSet&, const std::vector<Variant>&) { return &rows; };
        r.Prepare();
        r.ExportToPDF(file);
        pages = int(r.Prepared().size());
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = kRows;
}

// The same texts at the same places: 10 mm margins, a 12 mm title on the first page, a 6 mm header
// and 5 mm rows, a 5 mm footer, the summary after the last row.
void BM_BarePainterLoopOfTheSameTexts(benchmark::State& state)
{
    App();
    db::TClientDataSet& rows = *Rows();
    const QString file = Dir().filePath(QStringLiteral("bare.pdf"));
    int pages = 0;
    for (auto _ : state) {
        QPdfWriter pdf(file);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        QPainter p(&pdf);
        const double dpm = 300 / 25.4;
        auto text = [&](double AX, double AY, double AW, double AH, const QString& AText,
                        int AFlags = Qt::AlignLeft | Qt::AlignVCenter) {
            p.drawText(QRectF(AX * dpm, AY * dpm, AW * dpm, AH * dpm), AFlags, AText);
        };
        QFont normal = p.font();
        normal.setPointSizeF(10);
        QFont title = normal;
        title.setPointSizeF(14);
        title.setBold(true);
        const double bottom = 297 - 10 - 5;
        // the pages' count is known after a first pass, as the report's TotalPages# needs
        int total = 1;
        {
            double y = 10 + 12 + 6;
            for (int i = 0; i < kRows; ++i) {
                if (y + 5 > bottom) {
                    ++total;
                    y = 10 + 6;
                }
                y += 5;
            }
        }
        int page = 1;
        double y = 10;
        double sum = 0;
        auto header = [&] {
            text(10, y, 20, 6, QStringLiteral("№"));
            text(30, y, 60, 6, QStringLiteral("Номер"));
            text(90, y, 40, 6, QStringLiteral("Дата"));
            text(130, y, 50, 6, QStringLiteral("Сумма"));
            y += 6;
        };
        auto footer = [&] { text(10, bottom, 190, 5, QStringLiteral("%1 из %2").arg(page).arg(total), Qt::AlignCenter); };
        p.setFont(title);
        text(10, y, 190, 10, QStringLiteral("Реестр договоров аренды"), Qt::AlignCenter);
        p.setFont(normal);
        y += 12;
        header();
        int line = 0;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            if (y + 5 > bottom) {
                footer();
                pdf.newPage();
                ++page;
                y = 10;
                header();
            }
            const double s = rows.FieldByName(QStringLiteral("Sum")).AsFloat();
            sum += s;
            text(10, y, 20, 5, QString::number(++line));
            text(30, y, 60, 5, rows.FieldByName(QStringLiteral("Num")).AsString());
            text(90, y, 40, 5, rows.FieldByName(QStringLiteral("Dat")).AsString());
            text(130, y, 50, 5, QString::number(s, 'f', 2), Qt::AlignRight | Qt::AlignVCenter);
            y += 5;
        }
        text(10, y, 190, 6, QStringLiteral("Всего %1: %2").arg(line).arg(sum, 0, 'f', 2));
        footer();
        p.end();
        pages = page;
    }
    state.counters["pages"] = pages;
    state.counters["rows"] = kRows;
}

} // namespace

BENCHMARK(BM_BandReportOfRowsToPDF)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_BarePainterLoopOfTheSameTexts)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
