select QuickFilterEnable(1)
