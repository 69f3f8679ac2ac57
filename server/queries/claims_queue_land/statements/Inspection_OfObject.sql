Select zkMain_ID From zkObj Where ID = :ID
