/*
 * Builds the fixed description of nine forms and their controls, and offers lookups by form name
 * and by "form.control". Small helpers fill each ControlDef through designated initializers.
 * hidden and disabled take a finished definition and flip one flag, so they can wrap a helper call
 * inline. formDefs builds the list once, on first use, and keeps it in a function-local static.
 * The pointers returned by findForm, FormDef::control and findControl therefore point into that
 * list and stay valid for the rest of the program. Every lookup is a linear scan by exact name
 * that returns the first match.
 */
#include "core/layout.h"

#include "core/messages.h"

// Captions are marked for Qt's lupdate, each under the name of its form; the
// desktop shows them translated, the core and velmora-cli keep the Japanese.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace velmora {

namespace {

// A button, with a default font of 9.75 points and a default height of 375. Font size comes before
// height, so a taller button must also pass its font size, as cmdExch does with 12 and 855.
ControlDef btn(const char* n, const char* cap, int l, int t, int w, double pt = 9.75, int h = 375) {
    return {.name = n, .kind = Kind::Button, .caption = cap, .left = l, .top = t, .width = w, .height = h,
            .fontPt = pt};
}
// A label. Unlike btn, the height is required and only the font size has a default.
ControlDef lbl(const char* n, const char* cap, int l, int t, int w, int h, double pt = 9.75) {
    return {.name = n, .kind = Kind::Label, .caption = cap, .left = l, .top = t, .width = w, .height = h,
            .fontPt = pt};
}
// A text box, with the same defaults as btn but with height before font size. This is why txtN
// passes 375 explicitly to reach its font of 11.25.
ControlDef box(const char* n, int l, int t, int w, int h = 375, double pt = 9.75) {
    return {.name = n, .kind = Kind::TextBox, .left = l, .top = t, .width = w, .height = h, .fontPt = pt};
}
// A menu heading, with no geometry. Its items point back to it by name through their menu field.
ControlDef menu(const char* n, const char* cap) { return {.name = n, .kind = Kind::Menu, .caption = cap}; }
// A menu item. m names the heading it sits under, e.g. "mnuFile" for mnuFileLoad.
ControlDef item(const char* n, const char* cap, const char* m) {
    return {.name = n, .kind = Kind::MenuItem, .caption = cap, .menu = m};
}
// A separator, whose caption "-" is not wrapped in QT_TRANSLATE_NOOP and so gets no entry for
// translation.
ControlDef sep(const char* n, const char* m) { return {.name = n, .kind = Kind::Separator, .caption = "-", .menu = m}; }
// Takes the definition by value and returns the changed copy, so hidden(box(...)) works in place
// inside an initializer list.
ControlDef hidden(ControlDef d) {
    d.visible = false;
    return d;
}
// Works like hidden but for the enabled flag. On frmMain, cmdEigenVector and cmdJordanDec start
// disabled this way.
ControlDef disabled(ControlDef d) {
    d.enabled = false;
    return d;
}

// Reached only from formDefs' static initializer, since nothing else in this file calls it and the
// anonymous namespace keeps it private to this file.
std::vector<FormDef> build() {
    std::vector<FormDef> forms;

    // The main window holds the text areas rtxtA and rtxtB, the command buttons and four menus.
    // Its caption msg::kTitle is not marked for translation, unlike the captions under context
    // "frmMain". lblN, picArrow and txtN start hidden.
    forms.push_back(FormDef{
        .name = "frmMain", .caption = msg::kTitle, .left = 0, .top = 0, .width = 11160, .height = 7185,
        .controls = {
            {.name = "rtxtA", .kind = Kind::TextArea, .left = 1320, .top = 1560, .width = 9495, .height = 2175,
             .fontPt = 9},
            {.name = "rtxtB", .kind = Kind::TextArea, .left = 1320, .top = 4320, .width = 9495, .height = 2055,
             .fontPt = 9},
            lbl("lblA", QT_TRANSLATE_NOOP("frmMain", "A="), 480, 2880, 855, 495, 20.25),
            lbl("lblB", QT_TRANSLATE_NOOP("frmMain", "B="), 480, 4680, 735, 615, 20.25),
            hidden(lbl("lblN", QT_TRANSLATE_NOOP("frmMain", "N ="), 8760, 1200, 495, 375, 12)),
            hidden(ControlDef{.name = "picArrow", .kind = Kind::Image, .left = 9240, .top = 1080, .width = 480,
                              .height = 480}),
            hidden(box("txtN", 9840, 1080, 975, 375, 11.25)),
            lbl("Label1", QT_TRANSLATE_NOOP("frmMain", "(C)2026"), 360, 120, 855, 375, 9),
            lbl("Label2", QT_TRANSLATE_NOOP("frmMain", "Velmora Ver.1.0"), 9360, 6480, 1575, 375, 8.25),
            btn("cmdGauss", QT_TRANSLATE_NOOP("frmMain", "Gauss-Jordan法"), 1320, 120, 2055),
            btn("cmdInverse", QT_TRANSLATE_NOOP("frmMain", "逆行列の計算"), 3480, 120, 1575),
            btn("cmdTrans", QT_TRANSLATE_NOOP("frmMain", "転置"), 5160, 120, 735),
            btn("cmdN", QT_TRANSLATE_NOOP("frmMain", "行列の N 乗"), 6000, 120, 1455),
            btn("cmdClear", QT_TRANSLATE_NOOP("frmMain", "全消去"), 8520, 120, 855),
            btn("cmdEnd", QT_TRANSLATE_NOOP("frmMain", "終了"), 10080, 120, 735),
            btn("cmdDet", QT_TRANSLATE_NOOP("frmMain", "行列式"), 360, 600, 855),
            btn("cmdOrth", QT_TRANSLATE_NOOP("frmMain", "直交化"), 1320, 600, 855),
            btn("cmdNormal", QT_TRANSLATE_NOOP("frmMain", "正規直交化"), 2280, 600, 1215),
            btn("cmdFourie", QT_TRANSLATE_NOOP("frmMain", "フーリエ変換"), 3600, 600, 1335),
            btn("cmdFInv", QT_TRANSLATE_NOOP("frmMain", "フーリエ逆変換"), 5040, 600, 1575),
            btn("cmdPower", QT_TRANSLATE_NOOP("frmMain", "パワースペクトル"), 6720, 600, 1695),
            btn("cmdFluc", QT_TRANSLATE_NOOP("frmMain", "ゆらぎ"), 8520, 600, 855),
            btn("cmdEigenValue", QT_TRANSLATE_NOOP("frmMain", "固有値"), 360, 1080, 855),
            disabled(btn("cmdEigenVector", QT_TRANSLATE_NOOP("frmMain", "固有ベクトル"), 1320, 1080, 1335)),
            disabled(btn("cmdJordanDec", QT_TRANSLATE_NOOP("frmMain", "Jordan標準形"), 2760, 1080, 1455)),
            btn("cmdMean", QT_TRANSLATE_NOOP("frmMain", "平均"), 4320, 1080, 735),
            btn("cmdVar", QT_TRANSLATE_NOOP("frmMain", "分散"), 5160, 1080, 735),
            btn("cmdStd", QT_TRANSLATE_NOOP("frmMain", "標準偏差"), 6000, 1080, 1095),
            btn("cmdAEq", QT_TRANSLATE_NOOP("frmMain", "代数方程式"), 7200, 1080, 1335),
            btn("cmdAM", QT_TRANSLATE_NOOP("frmMain", "M"), 360, 1560, 855),
            btn("cmdMA", QT_TRANSLATE_NOOP("frmMain", "RM"), 360, 1920, 855),
            btn("cmdADel", QT_TRANSLATE_NOOP("frmMain", "A 消去"), 360, 2280, 855, 9),
            btn("cmdExch", QT_TRANSLATE_NOOP("frmMain", "↓↑"), 360, 3600, 855, 12, 855),
            btn("cmdProduct", QT_TRANSLATE_NOOP("frmMain", "行列の積 AB"), 1320, 3840, 1455),
            btn("cmdSum", QT_TRANSLATE_NOOP("frmMain", "和 A+B"), 2880, 3840, 855),
            btn("cmdDiff", QT_TRANSLATE_NOOP("frmMain", "差 A-B"), 3840, 3840, 855),
            btn("cmdAXB", QT_TRANSLATE_NOOP("frmMain", "AX=B の解"), 4800, 3840, 1215),
            btn("cmdABA", QT_TRANSLATE_NOOP("frmMain", "A^-1BA"), 6120, 3840, 1335),
            btn("cmdHermite", QT_TRANSLATE_NOOP("frmMain", "エルミート内積"), 7560, 3840, 1575),
            btn("cmdGram", QT_TRANSLATE_NOOP("frmMain", "グラミアン内積"), 9240, 3840, 1575),
            btn("cmdBM", QT_TRANSLATE_NOOP("frmMain", "M"), 360, 5280, 855),
            btn("cmdMB", QT_TRANSLATE_NOOP("frmMain", "RM"), 360, 5640, 855),
            btn("cmdBDel", QT_TRANSLATE_NOOP("frmMain", "B 消去"), 360, 6000, 855, 9),
            btn("cmdOpenC", QT_TRANSLATE_NOOP("frmMain", "Cを開く"), 360, 6480, 855),
            btn("cmdRegLine", QT_TRANSLATE_NOOP("frmMain", "回帰直線"), 1320, 6480, 1095, 9),
            btn("cmdCor", QT_TRANSLATE_NOOP("frmMain", "ABの相関係数"), 2520, 6480, 1575),
            btn("cmdCov", QT_TRANSLATE_NOOP("frmMain", "ABの共分散"), 4200, 6480, 1335),
            btn("cmdCorFunc", QT_TRANSLATE_NOOP("frmMain", "ABの相互相関関数"), 5640, 6480, 2055),
            btn("cmdLP", QT_TRANSLATE_NOOP("frmMain", "線形計画法"), 7800, 6480, 1335),
            menu("mnuFile", QT_TRANSLATE_NOOP("frmMain", "ファイル(&F)")),
            item("mnuFileLoad", QT_TRANSLATE_NOOP("frmMain", "ファイルの読み込み(&O)"), "mnuFile"),
            item("mnuFileSave", QT_TRANSLATE_NOOP("frmMain", "結果の保存(&S)"), "mnuFile"),
            sep("mnuFileSep", "mnuFile"),
            item("mnuFileEnd", QT_TRANSLATE_NOOP("frmMain", "終了(&E)"), "mnuFile"),
            menu("mnuSetting", QT_TRANSLATE_NOOP("frmMain", "メモリの設定(&M)")),
            item("mnuA", QT_TRANSLATE_NOOP("frmMain", "行列 A の設定(&A)"), "mnuSetting"),
            item("mnuB", QT_TRANSLATE_NOOP("frmMain", "行列 B の設定(&B)"), "mnuSetting"),
            item("mnuC", QT_TRANSLATE_NOOP("frmMain", "行列 C の設定(&C)"), "mnuSetting"),
            menu("mnuGraph", QT_TRANSLATE_NOOP("frmMain", "グラフ描画(&G)")),
            item("mnuGraphA", QT_TRANSLATE_NOOP("frmMain", "A のグラフ(&G)"), "mnuGraph"),
            item("mnuGraphAB", QT_TRANSLATE_NOOP("frmMain", "ABの相関図(&S)"), "mnuGraph"),
            item("mnuGraphComplex", QT_TRANSLATE_NOOP("frmMain", "Aの複素平面図(&C)"), "mnuGraph"),
            menu("mnuHelp", QT_TRANSLATE_NOOP("frmMain", "ヘルプ(&H)")),
            item("mnuHelpHelp", QT_TRANSLATE_NOOP("frmMain", "ヘルプ(&H)"), "mnuHelp"),
            item("mnuHelpIndex", QT_TRANSLATE_NOOP("frmMain", "ヘルプ索引(&I)"), "mnuHelp"),
            sep("mnuHelpSep", "mnuHelp"),
            item("mnuHelpVer", QT_TRANSLATE_NOOP("frmMain", "バージョン情報(&V)"), "mnuHelp"),
        }});

    // The C window holds the third text area, rtxtC. The t prompt (lblT and txtT) beside
    // cmdHomotopy starts hidden. The captions are marked under their own context, "frmC", so a
    // caption shared with another form, such as "M" and "RM", is still translated per form.
    forms.push_back(FormDef{
        .name = "frmC", .caption = QT_TRANSLATE_NOOP("frmC", "行列 C"),
            .left = 5580, .top = 6345, .width = 9480, .height = 3195,
        .controls = {
            {.name = "rtxtC", .kind = Kind::TextArea, .left = 1080, .top = 240, .width = 8055, .height = 2175,
             .fontPt = 9},
            lbl("lblC", QT_TRANSLATE_NOOP("frmC", "C="), 240, 960, 735, 855, 21.75),
            btn("cmdHomotopy", QT_TRANSLATE_NOOP("frmC", "A=tB+(1-t)C"), 1080, 2640, 1935),
            hidden(lbl("lblT", QT_TRANSLATE_NOOP("frmC", "t="), 3240, 2640, 495, 255, 12)),
            hidden(box("txtT", 3720, 2640, 1575)),
            btn("cmdClose", QT_TRANSLATE_NOOP("frmC", "閉じる"), 6000, 2640, 1095),
            btn("cmdCM", QT_TRANSLATE_NOOP("frmC", "M"), 7320, 2640, 855),
            btn("cmdMC", QT_TRANSLATE_NOOP("frmC", "RM"), 8280, 2640, 855),
        }});

    // A bordered label with an empty caption at top 1440 and height 495, so the three size forms
    // share one look. The empty caption carries no translation mark.
    auto sizeLabel = [](const char* n, int l, int w) {
        // lbl's height and font defaults are reused, and only border is set afterwards, because
        // lbl has no parameter for it.
        ControlDef d = lbl(n, "", l, 1440, w, 495);
        d.border = true;
        return d;
    };
    // The three size forms have the same layout, but their control names differ, e.g. txtATate
    // here, txtBTate and txtMatCTate on the others. Code that addresses them must use each form's
    // own names. A name such as "Label1" or "cmdOK" repeats across forms; only the qualified
    // "form.control" tells them apart.
    forms.push_back(FormDef{
        .name = "frmMatA", .caption = QT_TRANSLATE_NOOP("frmMatA", "行列 A の設定"),
            .left = 4620, .top = 1785, .width = 3240, .height = 2715,
        .controls = {
            box("txtATate", 1800, 240, 1095),
            box("txtAYoko", 1800, 840, 1095),
            sizeLabel("lblMatASize", 1800, 1095),
            lbl("lblMatATate", QT_TRANSLATE_NOOP("frmMatA", "行列 A のタテ"), 360, 360, 1335, 375),
            lbl("lblMatAYoko", QT_TRANSLATE_NOOP("frmMatA", "行列 A のヨコ"), 360, 960, 1335, 375),
            lbl("Label1", QT_TRANSLATE_NOOP("frmMatA", "現在のサイズ"), 360, 1560, 1335, 375),
            btn("cmdOK", QT_TRANSLATE_NOOP("frmMatA", "OK"), 240, 2160, 1695, 11.25),
            btn("cmdCancel", QT_TRANSLATE_NOOP("frmMatA", "Cancel"), 2040, 2160, 855),
        }});
    // The labels here are named with an index in parentheses, e.g. "Label1(1)". findControl splits
    // only at the dot, so "frmMatB.Label1(1)" finds this label whole.
    forms.push_back(FormDef{
        .name = "frmMatB", .caption = QT_TRANSLATE_NOOP("frmMatB", "行列 B の設定"),
            .left = 5100, .top = 2505, .width = 3240, .height = 2715,
        .controls = {
            box("txtBTate", 1680, 240, 1215),
            box("txtBYoko", 1680, 840, 1215),
            sizeLabel("lblMatBSize", 1680, 1215),
            lbl("Label1(0)", QT_TRANSLATE_NOOP("frmMatB", "行列 B のタテ"), 240, 240, 1335, 375),
            lbl("Label1(1)", QT_TRANSLATE_NOOP("frmMatB", "行列 B のヨコ"), 240, 840, 1335, 375),
            lbl("Label1(2)", QT_TRANSLATE_NOOP("frmMatB", "現在のサイズ"), 240, 1560, 1335, 375),
            btn("cmdOK", QT_TRANSLATE_NOOP("frmMatB", "OK"), 240, 2160, 1695),
            btn("cmdCancel", QT_TRANSLATE_NOOP("frmMatB", "Cancel"), 2040, 2160, 855),
        }});
    // This form's label names (lblCTate, lblCYoko, lblCSize) differ from those of the A form, and
    // its Cancel button sits at 2160 rather than 2040.
    forms.push_back(FormDef{
        .name = "frmMatC", .caption = QT_TRANSLATE_NOOP("frmMatC", "行列 C の設定"),
            .left = 5580, .top = 3225, .width = 3240, .height = 2715,
        .controls = {
            box("txtMatCTate", 1800, 240, 1215),
            box("txtMatCYoko", 1800, 840, 1215),
            sizeLabel("lblMatCSize", 1800, 1215),
            lbl("lblCTate", QT_TRANSLATE_NOOP("frmMatC", "行列 C のタテ"), 240, 240, 1455, 375),
            lbl("lblCYoko", QT_TRANSLATE_NOOP("frmMatC", "行列 C のヨコ"), 240, 840, 1455, 375),
            lbl("lblCSize", QT_TRANSLATE_NOOP("frmMatC", "現在のサイズ"), 240, 1560, 1455, 375),
            btn("cmdOK", QT_TRANSLATE_NOOP("frmMatC", "OK"), 240, 2160, 1815),
            btn("cmdCancel", QT_TRANSLATE_NOOP("frmMatC", "Cancel"), 2160, 2160, 855),
        }});

    // The about form. Label3 shows msg::kTitle unmarked, so it stays the same in every language,
    // while the other captions are marked under "frmMe".
    forms.push_back(FormDef{
        .name = "frmMe", .caption = QT_TRANSLATE_NOOP("frmMe", "Velmora (C)2026"),
            .left = 4620, .top = 4185, .width = 5160, .height = 3915,
        .controls = {
            {.name = "Picture1", .kind = Kind::Picture, .left = 360, .top = 240, .width = 2295, .height = 3015},
            lbl("Label3", msg::kTitle, 3120, 840, 1695, 735, 14.25),
            lbl("Label4", QT_TRANSLATE_NOOP("frmMe", "Ver.1.0."), 3120, 1800, 975, 375, 9.75),
            lbl("Label2", QT_TRANSLATE_NOOP("frmMe", "Velmora 開発チーム"), 360, 3480, 3015, 375, 9),
            lbl("Label1", QT_TRANSLATE_NOOP("frmMe", "(C)2026"), 3600, 3480, 1455, 255, 9),
            btn("cmdOK", QT_TRANSLATE_NOOP("frmMe", "OK"), 3120, 2880, 1695),
        }});

    // For a file list, the caption field holds its file pattern rather than a readable caption, so
    // it is left unmarked for translation. This form's pattern is "*.MAT", and frmSave's is
    // "*.mat".
    forms.push_back(FormDef{
        .name = "frmLoad", .caption = QT_TRANSLATE_NOOP("frmLoad", "ファイル読込み"),
            .left = 0, .top = 0, .width = 6120, .height = 4620,
        .controls = {
            {.name = "dirLoad", .kind = Kind::DirList, .left = 120, .top = 600, .width = 2775, .height = 3180},
            {.name = "fileLoad", .kind = Kind::FileList, .caption = "*.MAT", .left = 3000, .top = 120, .width = 3015,
             .height = 3735},
            btn("cmdOK", QT_TRANSLATE_NOOP("frmLoad", "OK"), 120, 3960, 3375, 12, 495),
            btn("cmdCancel", QT_TRANSLATE_NOOP("frmLoad", "Cancel"), 3600, 3960, 2415, 12, 495),
        }});
    // The save form pairs the name box txtFname with its own folder and file lists, dirSave and
    // fileSave.
    forms.push_back(FormDef{
        .name = "frmSave", .caption = QT_TRANSLATE_NOOP("frmSave", "行列 A の保存"),
            .left = 0, .top = 0, .width = 6360, .height = 5580,
        .controls = {
            lbl("lblFname", QT_TRANSLATE_NOOP("frmSave", "ファイル名の入力"), 240, 120, 2535, 375),
            box("txtFname", 240, 480, 5775),
            {.name = "dirSave", .kind = Kind::DirList, .left = 240, .top = 1560, .width = 2535, .height = 3180},
            {.name = "fileSave", .kind = Kind::FileList, .caption = "*.mat", .left = 2880, .top = 1080, .width = 3135,
             .height = 3540},
            btn("cmdOK", QT_TRANSLATE_NOOP("frmSave", "OK"), 240, 4920, 3615, 12),
            btn("cmdCancel", QT_TRANSLATE_NOOP("frmSave", "Cancel"), 3960, 4920, 2055, 12),
        }});

    // The graph window is the only form with sizeable set. picGraph is its one Surface control,
    // and cmdClose is its only button.
    forms.push_back(FormDef{
        .name = "frmGraph", .caption = QT_TRANSLATE_NOOP("frmGraph", "グラフ"),
            .left = 1965, .top = 1770, .width = 6810, .height = 6840,
        .sizeable = true,
        .controls = {
            {.name = "picGraph", .kind = Kind::Surface, .left = 120, .top = 120, .width = 6495, .height = 6015},
            btn("cmdClose", QT_TRANSLATE_NOOP("frmGraph", "Close"), 5760, 6360, 855),
        }});
    // Returned by value into formDefs' static, which is the only copy ever kept.
    return forms;
}

}  // namespace

// Scans the form's controls in order and returns the first with exactly this name, or nullptr. The
// pointer points into controls, so it lives as long as this FormDef.
const ControlDef* FormDef::control(const std::string& n) const {
    for (const auto& c : controls)
        if (c.name == n) return &c;
    return nullptr;
}

// The static is initialized on the first call, a step C++ makes thread-safe, and it is never
// rebuilt. Every call returns the same vector.
const std::vector<FormDef>& formDefs() {
    static const std::vector<FormDef> forms = build();
    return forms;
}

// Looks a form up by exact name among the nine, returning nullptr for any other name, including
// "".
const FormDef* findForm(const std::string& name) {
    for (const auto& f : formDefs())
        if (f.name == name) return &f;
    return nullptr;
}

// Splits at the first dot: "frmMatB.Label1(1)" gives form "frmMatB" and control "Label1(1)". A
// name with no dot, or an unknown form such as in ".x", returns nullptr and leaves *form
// untouched. A known form with an unknown or empty control, as in "frmMain.", still sets *form but
// returns nullptr. Pass form as null when only the control is wanted.
const ControlDef* findControl(const std::string& qualified, const FormDef** form) {
    auto dot = qualified.find('.');
    if (dot == std::string::npos) return nullptr;
    const FormDef* f = findForm(qualified.substr(0, dot));
    if (!f) return nullptr;
    if (form) *form = f;
    return f->control(qualified.substr(dot + 1));
}

// True only for the two kinds that hold an editable text. Labels, buttons and menus have captions
// but no text.
bool holdsText(Kind k) { return k == Kind::TextArea || k == Kind::TextBox; }

}  // namespace velmora
