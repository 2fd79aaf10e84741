#pragma once

// Ids of the dialog templates and of their controls, as in resources/dialogs.dlg.

// About box.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDC_ABOUT_VERSION = 101;  // static: name, version and authors

// Fourier Operations.
inline constexpr int IDD_FOURIER_OPS = 112;
inline constexpr int IDC_OP_FOURIER = 109;       // radio: transform only (starts the group)
inline constexpr int IDC_OP_R = 110;             // radio: 1/R Distribution
inline constexpr int IDC_OP_R2 = 111;            // radio: 1/R² Distribution
inline constexpr int IDC_OP_R3 = 112;            // radio: 1/R³ Distribution
inline constexpr int IDC_OP_E = 123;             // radio: 1/e Distribution
inline constexpr int IDC_OP_CONSTANT = 120;      // radio: Constant Distribution
inline constexpr int IDC_OP_AMPLIFICATION = 126; // radio: (De) Amplification
inline constexpr int IDC_PARAM_R = 117;          // edit: 1/R parameter
inline constexpr int IDC_PARAM_R2 = 118;         // edit: 1/R² parameter
inline constexpr int IDC_PARAM_R3 = 121;         // edit: 1/R³ parameter
inline constexpr int IDC_PARAM_E = 124;          // edit: 1/e parameter
inline constexpr int IDC_AMPLIFICATION = 127;    // edit: amplification exponent
inline constexpr int IDC_TIME_FOURIER = 113;     // static: last forward transform time
inline constexpr int IDC_TIME_R = 114;           // static: last 1/R time
inline constexpr int IDC_TIME_R2 = 115;          // static: last 1/R² time
inline constexpr int IDC_TIME_CONSTANT = 116;    // static: last Constant Distribution time
inline constexpr int IDC_PRESENT = 119;          // static: "Present" / "Not Present"
inline constexpr int IDC_TIME_R3 = 122;          // static: last 1/R³ time
inline constexpr int IDC_TIME_E = 125;           // static: last 1/e time
inline constexpr int IDC_TIME_AMPLIFICATION = 128;  // static: last (De) Amplification time

// Dialog Number (one frequency, or a repetition count).
inline constexpr int IDD_FREQUENCY = 126;
inline constexpr int IDC_FREQ_X = 139;  // edit: Frequency X
inline constexpr int IDC_FREQ_Y = 140;  // edit: Frequency Y

// Dialog Sizes New Picture.
inline constexpr int IDD_SIZES = 127;
inline constexpr int IDC_SIZE_LIST = 138;  // list box of candidate sizes

// Dialog Fourier Queue.
inline constexpr int IDD_QUEUE = 119;
inline constexpr int IDC_QUEUE_SUFFIX = 101;   // edit: name suffix of the next new entry
inline constexpr int IDC_QUEUE_LIST = 126;     // list box of the queue's suffixes
inline constexpr int IDC_QUEUE_NEW = 127;      // button: add an entry
inline constexpr int IDC_QUEUE_DELETE = 128;   // button: remove the selected entry
inline constexpr int IDC_QUEUE_MODIFY = 129;   // button: change the selected entry
inline constexpr int IDC_QUEUE_EXECUTE = 130;  // button: Execute Queued Tasks
inline constexpr int IDC_QUEUE_HELP = 131;     // button: help text
inline constexpr int IDC_FORMAT_JPG = 140;     // radio: JPEG results (starts the group)
inline constexpr int IDC_FORMAT_BMP = 141;     // radio: bitmap results

// Dialog Color.
inline constexpr int IDD_COLOR = 105;
inline constexpr int IDC_AVERAGE_RED = 103;      // edit: red average offset
inline constexpr int IDC_AVERAGE_GREEN = 105;    // edit: green average offset
inline constexpr int IDC_AVERAGE_BLUE = 106;     // edit: blue average offset
inline constexpr int IDC_VARIATION_RED = 107;    // edit: red spread
inline constexpr int IDC_VARIATION_GREEN = 108;  // edit: green spread
inline constexpr int IDC_VARIATION_BLUE = 109;   // edit: blue spread
inline constexpr int IDC_SLIDER_RESULT = 121;    // vertical trackbar: Result (top) to Original (bottom)
inline constexpr int IDC_SLIDER_LIGHT = 122;     // trackbar: light, -100 to 100
inline constexpr int IDC_SLIDER_CONTRAST = 123;  // trackbar: contrast, 0 to 200
inline constexpr int IDC_SLIDER_GAMMA = 124;     // trackbar: gamma, 0 to 100
inline constexpr int IDC_SET_ORIGINAL = 134;     // button: neutral values
