#include "server/methods/WordReportThread.h"

#include "core/DateTime.h"
#include "core/OrmelError.h"
#include "server/utils/ServerWordProcess.h"
#include "server/utils/WordAutomation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace ormel::server {

namespace {

const QString kCRLF = QStringLiteral("\r\n");
constexpr int kPollMs = 500;
constexpr int kReadRetryMs = 15000;

[[noreturn]] void StepFailed(int& ACode, int AStep, const QString& AText, const std::exception& E)
{
    ACode = AStep;
    throw EOrmelError(AText + kCRLF + QString::fromUtf8(E.what()));
}

// The worker and whether it has finished, shared with its thread: a caller that gives up leaves it
// to the thread, which frees it when it ends.
struct TRun {
    TRun(const QString& AFileName, const TWordReportRequest& ARequest)
        : Worker(AFileName, ARequest)
    {
    }
    TWordReportThread Worker;
    std::mutex M;
    std::condition_variable Cv;
    bool Done = false;
};

} // namespace

TWordReportThread::TWordReportThread(const QString& ATemplateFileName, const TWordReportRequest& ARequest)
    : FTemplateFileName(ATemplateFileName)
    , FRequest(ARequest)
{
}

void TWordReportThread::Execute()
{
    TerminatedWithError = false;
    ErrorCode = 0;
    try {
        std::unique_ptr<IWordApplication> word;
        try {
            word = CreateWordApplication();
        } catch (const std::exception& e) {
            StepFailed(ErrorCode, 1, QStringLiteral("Ошибка при запуске MS Word."), e);
        }
        try {
            word->OpenDocument(FTemplateFileName);
        } catch (const std::exception& e) {
            StepFailed(ErrorCode, 2, QStringLiteral("Ошибка при открытии шаблона отчета в MS Word."), e);
        }
        try {
            // the template's macro reads the data itself; the database's credentials are not handed to it
            word->RunMacro(QStringLiteral("Quorvan_ShowReport"),
                {Variant(QString()), Variant(FRequest.ObjID), Variant(FRequest.UserFIO), Variant(FRequest.UserDolg),
                    Variant(FRequest.UserTel), Variant(FRequest.UserID)});
        } catch (const std::exception& e) {
            StepFailed(ErrorCode, 3, QStringLiteral("Ошибка при формировании отчета."), e);
        }
        try {
            word->SaveActiveDocument();
        } catch (const std::exception& e) {
            StepFailed(ErrorCode, 4, QStringLiteral("Ошибка при сохранении отчета."), e);
        }
        try {
            word->Quit();
            word.reset();
        } catch (const std::exception& e) {
            StepFailed(ErrorCode, 5, QStringLiteral("Ошибка при закрытии MS Word."), e);
        }
        // the word processor may still hold the file for a moment after it quit
        const auto start = std::chrono::steady_clock::now();
        bool read = false;
        for (;;) {
            QFile f(FTemplateFileName);
            if (f.open(QIODevice::ReadOnly)) {
                FormedReport = f.readAll();
                read = f.error() == QFileDevice::NoError;
            }
            if (read)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kReadRetryMs))
                break;
        }
        if (!read) {
            ErrorCode = 6;
            throw EOrmelError(QStringLiteral("Ошибка при чтении сформированного отчета с диска."));
        }
    } catch (const std::exception& e) {
        TerminatedWithError = true;
        ErrMsg = QStringLiteral("Ошибка в потоке.") + kCRLF + QString::fromUtf8(e.what());
    }
    // the template is the user's: it never stays on the server, whatever happened
    QFile::remove(FTemplateFileName);
}

int32_t BuildWordReport(const TWordReportRequest& ARequest, QByteArray& AReport, QString& AErrMsg)
{
    AErrMsg.clear();
    AReport.clear();
    TProcessIdList before, started;
    try {
        QString fileName;
        QTemporaryFile file;
        try {
            const auto seconds = static_cast<int64_t>(std::floor(TDateTime::Now().Value() * 86400.0));
            file.setFileTemplate(QDir::tempPath() + QLatin1Char('/') + QString::number(ARequest.UserID) + QLatin1Char('_')
                + QString::number(seconds) + QStringLiteral("_XXXXXX.dot"));
            if (!file.open())
                throw EOrmelError(file.errorString());
            fileName = file.fileName();
        } catch (const std::exception& e) {
            throw EOrmelError(
                QStringLiteral("Ошибка при формировании имени временного файла.") + kCRLF + QString::fromUtf8(e.what()));
        }
        if (file.write(ARequest.Template) != ARequest.Template.size() || !file.flush()) {
            const QString cause = file.errorString();
            throw EOrmelError(QStringLiteral("Ошибка при записи шаблона отчета на диск.") + kCRLF + cause);
        }
        file.close();
        if (!QFile::exists(fileName))
            throw EOrmelError(QStringLiteral("Не найден временный файл отчета:") + kCRLF + fileName);
        // from here the worker deletes the file when it ends
        file.setAutoRemove(false);
        try {
            GetWordProcessList(before);
        } catch (...) {
            QFile::remove(fileName);
            throw;
        }
        auto run = std::make_shared<TRun>(fileName, ARequest);
        std::thread([run] {
            run->Worker.Execute();
            std::lock_guard lock(run->M);
            run->Done = true;
            run->Cv.notify_all();
        }).detach();
        bool done = false;
        {
            std::unique_lock lock(run->M);
            done = run->Cv.wait_for(lock, std::chrono::milliseconds(ARequest.WaitMs), [&run] { return run->Done; });
        }
        if (done) {
            const TWordReportThread& w = run->Worker;
            if (!w.TerminatedWithError) {
                AReport = w.FormedReport;
                return 0;
            }
            // the word processor did not start: none of the running ones is the report's
            if (w.ErrorCode != 1)
                GetNewWordProcessList(before, started);
            for (uint32_t pid : started)
                KillWordProcess(pid);
            throw EOrmelError(w.ErrMsg);
        }
        // given up: the worker's pending call fails once its word processor is ended
        GetNewWordProcessList(before, started);
        for (uint32_t pid : started)
            KillWordProcess(pid);
        throw EOrmelError(QStringLiteral("Превышено время ожидания формирования отчета: ") + QString::number(ARequest.WaitMs)
            + QStringLiteral(" мс."));
    } catch (const std::exception& e) {
        AReport.clear();
        AErrMsg = QStringLiteral("Ошибка при выполнении операции на сервере!") + kCRLF + QString::fromUtf8(e.what());
        return 1;
    }
}

} // namespace ormel::server
