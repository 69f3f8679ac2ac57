Update CloseInfoMonitor Set IsCanceled = 'Y'
