Select zkMain_ID From zkEtap Where ID = :ID
