select GetGenValue('CloseInfoMonitor')
