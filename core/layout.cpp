#include "core/layout.h"

namespace velmora {

namespace {

ControlDef btn(const char* n, const char* cap, int l, int t, int w, double pt = 9.75, int h = 375) {
    return {n, Kind::Button, cap, l, t, w, h, pt};
}
ControlDef lbl(const char* n, const char* cap, int l, int t, int w, int h, double pt = 9.75) {
    return {n, Kind::Label, cap, l, t, w, h, pt};
}
ControlDef box(const char* n, int l, int t, int w, int h = 375, double pt = 9.75) {
    return {n, Kind::TextBox, "", l, t, w, h, pt};
}
ControlDef menu(const char* n, const char* cap) { return {n, Kind::Menu, cap}; }
ControlDef item(const char* n, const char* cap, const char* m) {
    ControlDef d{n, Kind::MenuItem, cap};
    d.menu = m;
    return d;
}
ControlDef sep(const char* n, const char* m) {
    ControlDef d{n, Kind::Separator, "-"};
    d.menu = m;
    return d;
}
ControlDef hidden(ControlDef d) {
    d.visible = false;
    return d;
}
ControlDef disabled(ControlDef d) {
    d.enabled = false;
    return d;
}

std::vector<FormDef> build() {
    std::vector<FormDef> forms;

    forms.push_back(FormDef{
        "frmMain", "Velmora", 0, 0, 11160, 7185, false,
        {
            {"rtxtA", Kind::TextArea, "", 1320, 1560, 9495, 2175, 9},
            {"rtxtB", Kind::TextArea, "", 1320, 4320, 9495, 2055, 9},
            lbl("lblA", "A=", 480, 2880, 855, 495, 20.25),
            lbl("lblB", "B=", 480, 4680, 735, 615, 20.25),
            hidden(lbl("lblN", "N =", 8760, 1200, 495, 375, 12)),
            hidden(ControlDef{"picArrow", Kind::Image, "", 9240, 1080, 480, 480}),
            hidden(box("txtN", 9840, 1080, 975, 375, 11.25)),
            lbl("Label1", "(C)2026", 360, 120, 855, 375, 9),
            lbl("Label2", "Velmora Ver.1.0", 9360, 6480, 1575, 375, 8.25),
            btn("cmdGauss", "Gauss-Jordan法", 1320, 120, 2055),
            btn("cmdInverse", "逆行列の計算", 3480, 120, 1575),
            btn("cmdTrans", "転置", 5160, 120, 735),
            btn("cmdN", "行列の N 乗", 6000, 120, 1455),
            btn("cmdClear", "全消去", 8520, 120, 855),
            btn("cmdEnd", "終了", 10080, 120, 735),
            btn("cmdDet", "行列式", 360, 600, 855),
            btn("cmdOrth", "直交化", 1320, 600, 855),
            btn("cmdNormal", "正規直交化", 2280, 600, 1215),
            btn("cmdFourie", "フーリエ変換", 3600, 600, 1335),
            btn("cmdFInv", "フーリエ逆変換", 5040, 600, 1575),
            btn("cmdPower", "パワースペクトル", 6720, 600, 1695),
            btn("cmdFluc", "ゆらぎ", 8520, 600, 855),
            btn("cmdEigenValue", "固有値", 360, 1080, 855),
            disabled(btn("cmdEigenVector", "固有ベクトル", 1320, 1080, 1335)),
            disabled(btn("cmdJordanDec", "Jordan標準形", 2760, 1080, 1455)),
            btn("cmdMean", "平均", 4320, 1080, 735),
            btn("cmdVar", "分散", 5160, 1080, 735),
            btn("cmdStd", "標準偏差", 6000, 1080, 1095),
            btn("cmdAEq", "代数方程式", 7200, 1080, 1335),
            btn("cmdAM", "M", 360, 1560, 855),
            btn("cmdMA", "RM", 360, 1920, 855),
            btn("cmdADel", "A 消去", 360, 2280, 855, 9),
            btn("cmdExch", "↓↑", 360, 3600, 855, 12, 855),
            btn("cmdProduct", "行列の積 AB", 1320, 3840, 1455),
            btn("cmdSum", "和 A+B", 2880, 3840, 855),
            btn("cmdDiff", "差 A-B", 3840, 3840, 855),
            btn("cmdAXB", "AX=B の解", 4800, 3840, 1215),
            btn("cmdABA", "A^-1BA", 6120, 3840, 1335),
            btn("cmdHermite", "エルミート内積", 7560, 3840, 1575),
            btn("cmdGram", "グラミアン内積", 9240, 3840, 1575),
            btn("cmdBM", "M", 360, 5280, 855),
            btn("cmdMB", "RM", 360, 5640, 855),
            btn("cmdBDel", "B 消去", 360, 6000, 855, 9),
            btn("cmdOpenC", "Cを開く", 360, 6480, 855),
            btn("cmdRegLine", "回帰直線", 1320, 6480, 1095, 9),
            btn("cmdCor", "ABの相関係数", 2520, 6480, 1575),
            btn("cmdCov", "ABの共分散", 4200, 6480, 1335),
            btn("cmdCorFunc", "ABの相互相関関数", 5640, 6480, 2055),
            btn("cmdLP", "線形計画法", 7800, 6480, 1335),
            menu("mnuFile", "ファイル(&F)"),
            item("mnuFileLoad", "ファイルの読み込み(&O)", "mnuFile"),
            item("mnuFileSave", "結果の保存(&S)", "mnuFile"),
            sep("mnuFileSep", "mnuFile"),
            item("mnuFileEnd", "終了(&E)", "mnuFile"),
            menu("mnuSetting", "メモリの設定(&M)"),
            item("mnuA", "行列 A の設定(&A)", "mnuSetting"),
            item("mnuB", "行列 B の設定(&B)", "mnuSetting"),
            item("mnuC", "行列 C の設定(&C)", "mnuSetting"),
            menu("mnuGraph", "グラフ描画(&G)"),
            item("mnuGraphA", "A のグラフ(&G)", "mnuGraph"),
            item("mnuGraphAB", "ABの相関図(&S)", "mnuGraph"),
            item("mnuGraphComplex", "Aの複素平面図(&C)", "mnuGraph"),
            menu("mnuHelp", "ヘルプ(&H)"),
            item("mnuHelpHelp", "ヘルプ(&H)", "mnuHelp"),
            item("mnuHelpIndex", "ヘルプ索引(&I)", "mnuHelp"),
            sep("mnuHelpSep", "mnuHelp"),
            item("mnuHelpVer", "バージョン情報(&V)", "mnuHelp"),
        }});

    forms.push_back(FormDef{"frmC", "行列 C", 5580, 6345, 9480, 3195, false,
                            {
                                {"rtxtC", Kind::TextArea, "", 1080, 240, 8055, 2175, 9},
                                lbl("lblC", "C=", 240, 960, 735, 855, 21.75),
                                btn("cmdHomotopy", "A=tB+(1-t)C", 1080, 2640, 1935),
                                hidden(lbl("lblT", "t=", 3240, 2640, 495, 255, 12)),
                                hidden(box("txtT", 3720, 2640, 1575)),
                                btn("cmdClose", "閉じる", 6000, 2640, 1095),
                                btn("cmdCM", "M", 7320, 2640, 855),
                                btn("cmdMC", "RM", 8280, 2640, 855),
                            }});

    auto sizeLabel = [](const char* n, int l, int w) {
        ControlDef d = lbl(n, "", l, 1440, w, 495);
        d.border = true;
        return d;
    };
    forms.push_back(FormDef{"frmMatA", "行列 A の設定", 4620, 1785, 3240, 2715, false,
                            {
                                box("txtATate", 1800, 240, 1095),
                                box("txtAYoko", 1800, 840, 1095),
                                sizeLabel("lblMatASize", 1800, 1095),
                                lbl("lblMatATate", "行列 A のタテ", 360, 360, 1335, 375),
                                lbl("lblMatAYoko", "行列 A のヨコ", 360, 960, 1335, 375),
                                lbl("Label1", "現在のサイズ", 360, 1560, 1335, 375),
                                btn("cmdOK", "OK", 240, 2160, 1695, 11.25),
                                btn("cmdCancel", "Cancel", 2040, 2160, 855),
                            }});
    forms.push_back(FormDef{"frmMatB", "行列 B の設定", 5100, 2505, 3240, 2715, false,
                            {
                                box("txtBTate", 1680, 240, 1215),
                                box("txtBYoko", 1680, 840, 1215),
                                sizeLabel("lblMatBSize", 1680, 1215),
                                lbl("Label1(0)", "行列 B のタテ", 240, 240, 1335, 375),
                                lbl("Label1(1)", "行列 B のヨコ", 240, 840, 1335, 375),
                                lbl("Label1(2)", "現在のサイズ", 240, 1560, 1335, 375),
                                btn("cmdOK", "OK", 240, 2160, 1695),
                                btn("cmdCancel", "Cancel", 2040, 2160, 855),
                            }});
    forms.push_back(FormDef{"frmMatC", "行列 C の設定", 5580, 3225, 3240, 2715, false,
                            {
                                box("txtMatCTate", 1800, 240, 1215),
                                box("txtMatCYoko", 1800, 840, 1215),
                                sizeLabel("lblMatCSize", 1800, 1215),
                                lbl("lblCTate", "行列 C のタテ", 240, 240, 1455, 375),
                                lbl("lblCYoko", "行列 C のヨコ", 240, 840, 1455, 375),
                                lbl("lblCSize", "現在のサイズ", 240, 1560, 1455, 375),
                                btn("cmdOK", "OK", 240, 2160, 1815),
                                btn("cmdCancel", "Cancel", 2160, 2160, 855),
                            }});

    forms.push_back(FormDef{"frmMe", "Velmora (C)2026", 4620, 4185, 5160, 3915, false,
                            {
                                {"Picture1", Kind::Picture, "", 360, 240, 2295, 3015},
                                lbl("Label3", "Velmora", 3120, 840, 1695, 735, 14.25),
                                lbl("Label4", "Ver.1.0.", 3120, 1800, 975, 375, 9.75),
                                lbl("Label2", "Velmora 開発チーム", 360, 3480, 3015, 375, 9),
                                lbl("Label1", "(C)2026", 3600, 3480, 1455, 255, 9),
                                btn("cmdOK", "OK", 3120, 2880, 1695),
                            }});

    forms.push_back(FormDef{"frmLoad", "ファイル読込み", 0, 0, 6120, 4620, false,
                            {
                                {"dirLoad", Kind::DirList, "", 120, 600, 2775, 3180},
                                {"fileLoad", Kind::FileList, "*.MAT", 3000, 120, 3015, 3735},
                                btn("cmdOK", "OK", 120, 3960, 3375, 12, 495),
                                btn("cmdCancel", "Cancel", 3600, 3960, 2415, 12, 495),
                            }});
    forms.push_back(FormDef{"frmSave", "行列 A の保存", 0, 0, 6360, 5580, false,
                            {
                                lbl("lblFname", "ファイル名の入力", 240, 120, 2535, 375),
                                box("txtFname", 240, 480, 5775),
                                {"dirSave", Kind::DirList, "", 240, 1560, 2535, 3180},
                                {"fileSave", Kind::FileList, "*.mat", 2880, 1080, 3135, 3540},
                                btn("cmdOK", "OK", 240, 4920, 3615, 12),
                                btn("cmdCancel", "Cancel", 3960, 4920, 2055, 12),
                            }});

    forms.push_back(FormDef{"frmGraph", "グラフ", 1965, 1770, 6810, 6840, true,
                            {
                                {"picGraph", Kind::Surface, "", 120, 120, 6495, 6015},
                                btn("cmdClose", "Close", 5760, 6360, 855),
                            }});
    return forms;
}

}  // namespace

const ControlDef* FormDef::control(const std::string& n) const {
    for (const auto& c : controls)
        if (c.name == n) return &c;
    return nullptr;
}

const std::vector<FormDef>& formDefs() {
    static const std::vector<FormDef> forms = build();
    return forms;
}

const FormDef* findForm(const std::string& name) {
    for (const auto& f : formDefs())
        if (f.name == name) return &f;
    return nullptr;
}

const ControlDef* findControl(const std::string& qualified, const FormDef** form) {
    auto dot = qualified.find('.');
    if (dot == std::string::npos) return nullptr;
    const FormDef* f = findForm(qualified.substr(0, dot));
    if (!f) return nullptr;
    if (form) *form = f;
    return f->control(qualified.substr(dot + 1));
}

bool holdsText(Kind k) { return k == Kind::TextArea || k == Kind::TextBox; }

}  // namespace velmora
