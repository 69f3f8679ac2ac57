Select ID, LastAccess, LimitUserAttemptConnection, PeriodUserAttemptConnection, LockedUserAfterLimitAttemptCon, AppLockTimeOut From cfg.Settings
