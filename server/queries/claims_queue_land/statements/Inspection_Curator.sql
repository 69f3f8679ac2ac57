Select Kurator_ID From zkMain Where ID = :ID
