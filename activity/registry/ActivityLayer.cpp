// The activity layer is built by later work; this unit keeps libza_ui a
// valid, empty shared library until then.
