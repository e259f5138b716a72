# Only the reference measure's test starts threads: it publishes a parameter as the machine does.
set(T52_THREAD_TESTS "SegmentScaleTest.PublishedReferenceMeasure*")
