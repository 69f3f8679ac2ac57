select QuickFilterEnable(0)
