Update CloseInfoMonitor Set IsCanceled = 'Y' Where ID = :ID
