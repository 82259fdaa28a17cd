<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>frmC</name>
    <message>
        <source>行列 C</source>
        <translation>Matrix C</translation>
    </message>
    <message>
        <source>t</source>
        <translation>t</translation>
    </message>
    <message>
        <source>M (行列 C を記憶)</source>
        <translation>M (store matrix C)</translation>
    </message>
    <message>
        <source>RM (記憶を行列 C へ)</source>
        <translation>RM (recall into matrix C)</translation>
    </message>
    <message>
        <source>C=</source>
        <translation>C=</translation>
    </message>
    <message>
        <source>A=tB+(1-t)C</source>
        <translation>A=tB+(1-t)C</translation>
    </message>
    <message>
        <source>t=</source>
        <translation>t=</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>RM</source>
        <translation>RM</translation>
    </message>
</context>
<context>
    <name>frmGraph</name>
    <message>
        <source>グラフ</source>
        <translation>Graph</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>frmLoad</name>
    <message>
        <source>フォルダー</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>ファイル読込み</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>frmMain</name>
    <message>
        <source>行列 A</source>
        <translation>Matrix A</translation>
    </message>
    <message>
        <source>行列 B</source>
        <translation>Matrix B</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>N 乗の入力を閉じる</source>
        <translation>Close the exponent box</translation>
    </message>
    <message>
        <source>M (行列 A を記憶)</source>
        <translation>M (store matrix A)</translation>
    </message>
    <message>
        <source>RM (記憶を行列 A へ)</source>
        <translation>RM (recall into matrix A)</translation>
    </message>
    <message>
        <source>M (行列 B を記憶)</source>
        <translation>M (store matrix B)</translation>
    </message>
    <message>
        <source>RM (記憶を行列 B へ)</source>
        <translation>RM (recall into matrix B)</translation>
    </message>
    <message>
        <source>A=</source>
        <translation>A=</translation>
    </message>
    <message>
        <source>B=</source>
        <translation>B=</translation>
    </message>
    <message>
        <source>N =</source>
        <translation>N =</translation>
    </message>
    <message>
        <source>(C)2026</source>
        <translation>(C)2026</translation>
    </message>
    <message>
        <source>Velmora Ver.1.0</source>
        <translation>Velmora Ver.1.0</translation>
    </message>
    <message>
        <source>Gauss-Jordan法</source>
        <translation>Gauss-Jordan</translation>
    </message>
    <message>
        <source>逆行列の計算</source>
        <translation>Inverse</translation>
    </message>
    <message>
        <source>転置</source>
        <translation>A^T</translation>
    </message>
    <message>
        <source>行列の N 乗</source>
        <translation>N-th power</translation>
    </message>
    <message>
        <source>全消去</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>行列式</source>
        <translation>det A</translation>
    </message>
    <message>
        <source>直交化</source>
        <translation>Orthog</translation>
    </message>
    <message>
        <source>正規直交化</source>
        <translation>Orthonorm</translation>
    </message>
    <message>
        <source>フーリエ変換</source>
        <translation>DFT</translation>
    </message>
    <message>
        <source>フーリエ逆変換</source>
        <translation>Inverse DFT</translation>
    </message>
    <message>
        <source>パワースペクトル</source>
        <translation>Power spectrum</translation>
    </message>
    <message>
        <source>ゆらぎ</source>
        <translation>Fluct.</translation>
    </message>
    <message>
        <source>固有値</source>
        <translation>Eigval.</translation>
    </message>
    <message>
        <source>固有ベクトル</source>
        <translation>Eigenvectors</translation>
    </message>
    <message>
        <source>Jordan標準形</source>
        <translation>Jordan form</translation>
    </message>
    <message>
        <source>平均</source>
        <translation>Mean</translation>
    </message>
    <message>
        <source>分散</source>
        <translation>Var.</translation>
    </message>
    <message>
        <source>標準偏差</source>
        <translation>Std. dev.</translation>
    </message>
    <message>
        <source>代数方程式</source>
        <translation>Polynomial</translation>
    </message>
    <message>
        <source>M</source>
        <translation>M</translation>
    </message>
    <message>
        <source>RM</source>
        <translation>RM</translation>
    </message>
    <message>
        <source>A 消去</source>
        <translation>Clear A</translation>
    </message>
    <message>
        <source>↓↑</source>
        <translation>↓↑</translation>
    </message>
    <message>
        <source>行列の積 AB</source>
        <translation>Product AB</translation>
    </message>
    <message>
        <source>和 A+B</source>
        <translation>A+B</translation>
    </message>
    <message>
        <source>差 A-B</source>
        <translation>A-B</translation>
    </message>
    <message>
        <source>AX=B の解</source>
        <translation>Solve AX=B</translation>
    </message>
    <message>
        <source>A^-1BA</source>
        <translation>A^-1BA</translation>
    </message>
    <message>
        <source>エルミート内積</source>
        <translation>Hermitian</translation>
    </message>
    <message>
        <source>グラミアン内積</source>
        <translation>Gramian</translation>
    </message>
    <message>
        <source>B 消去</source>
        <translation>Clear B</translation>
    </message>
    <message>
        <source>Cを開く</source>
        <translation>Open C</translation>
    </message>
    <message>
        <source>回帰直線</source>
        <translation>Regression</translation>
    </message>
    <message>
        <source>ABの相関係数</source>
        <translation>Correlation</translation>
    </message>
    <message>
        <source>ABの共分散</source>
        <translation>Covariance</translation>
    </message>
    <message>
        <source>ABの相互相関関数</source>
        <translation>Cross-correlation</translation>
    </message>
    <message>
        <source>線形計画法</source>
        <translation>Linear prog.</translation>
    </message>
    <message>
        <source>ファイル(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>ファイルの読み込み(&amp;O)</source>
        <translation>&amp;Open File...</translation>
    </message>
    <message>
        <source>結果の保存(&amp;S)</source>
        <translation>&amp;Save Result...</translation>
    </message>
    <message>
        <source>終了(&amp;E)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>メモリの設定(&amp;M)</source>
        <translation>&amp;Memory</translation>
    </message>
    <message>
        <source>行列 A の設定(&amp;A)</source>
        <translation>Matrix &amp;A...</translation>
    </message>
    <message>
        <source>行列 B の設定(&amp;B)</source>
        <translation>Matrix &amp;B...</translation>
    </message>
    <message>
        <source>行列 C の設定(&amp;C)</source>
        <translation>Matrix &amp;C...</translation>
    </message>
    <message>
        <source>グラフ描画(&amp;G)</source>
        <translation>&amp;Graph</translation>
    </message>
    <message>
        <source>A のグラフ(&amp;G)</source>
        <translation>&amp;Graph of A</translation>
    </message>
    <message>
        <source>ABの相関図(&amp;S)</source>
        <translation>&amp;Scatter Plot of A and B</translation>
    </message>
    <message>
        <source>Aの複素平面図(&amp;C)</source>
        <translation>A in the &amp;Complex Plane</translation>
    </message>
    <message>
        <source>ヘルプ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ヘルプ索引(&amp;I)</source>
        <translation>Help &amp;Index</translation>
    </message>
    <message>
        <source>バージョン情報(&amp;V)</source>
        <translation>&amp;Version Information</translation>
    </message>
</context>
<context>
    <name>frmMatA</name>
    <message>
        <source>行列 A の設定</source>
        <translation>Matrix A</translation>
    </message>
    <message>
        <source>行列 A のタテ</source>
        <translation>Rows of A</translation>
    </message>
    <message>
        <source>行列 A のヨコ</source>
        <translation>Columns of A</translation>
    </message>
    <message>
        <source>現在のサイズ</source>
        <translation>Current size</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>frmMatB</name>
    <message>
        <source>行列 B の設定</source>
        <translation>Matrix B</translation>
    </message>
    <message>
        <source>行列 B のタテ</source>
        <translation>Rows of B</translation>
    </message>
    <message>
        <source>行列 B のヨコ</source>
        <translation>Columns of B</translation>
    </message>
    <message>
        <source>現在のサイズ</source>
        <translation>Current size</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>frmMatC</name>
    <message>
        <source>行列 C の設定</source>
        <translation>Matrix C</translation>
    </message>
    <message>
        <source>行列 C のタテ</source>
        <translation>Rows of C</translation>
    </message>
    <message>
        <source>行列 C のヨコ</source>
        <translation>Columns of C</translation>
    </message>
    <message>
        <source>現在のサイズ</source>
        <translation>Current size</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>frmMe</name>
    <message>
        <source>Velmora (C)2026</source>
        <translation>Velmora (C)2026</translation>
    </message>
    <message>
        <source>Ver.1.0.</source>
        <translation>Ver.1.0.</translation>
    </message>
    <message>
        <source>Velmora 開発チーム</source>
        <translation>The Velmora developers</translation>
    </message>
    <message>
        <source>(C)2026</source>
        <translation>(C)2026</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>frmSave</name>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>フォルダー</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>行列 A の保存</source>
        <translation>Save Matrix A</translation>
    </message>
    <message>
        <source>ファイル名の入力</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>velmora::FormWindow</name>
    <message>
        <source>表示言語(&amp;L)</source>
        <translation>&amp;Language</translation>
    </message>
</context>
<context>
    <name>velmora::GraphSurface</name>
    <message>
        <source>画像を保存</source>
        <translation>Save Image</translation>
    </message>
    <message>
        <source>PNG 画像 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>点の数 %1</source>
        <translation>%1 points</translation>
    </message>
    <message>
        <source>A と B の相関図、%1。</source>
        <translation>Scatter plot of A and B, %1.</translation>
    </message>
    <message>
        <source>B の A への回帰直線 (赤) %1、A の B への回帰直線 (緑) %2。</source>
        <translation> Regression line of B on A (red): %1; regression line of A on B (green): %2.</translation>
    </message>
    <message>
        <source>A の複素平面図、%1。</source>
        <translation>A in the complex plane, %1.</translation>
    </message>
    <message>
        <source>A のグラフ、%1。</source>
        <translation>Graph of A, %1.</translation>
    </message>
    <message>
        <source>B の A への回帰直線</source>
        <translation>Regression of B on A</translation>
    </message>
    <message>
        <source>A の B への回帰直線</source>
        <translation>Regression of A on B</translation>
    </message>
    <message>
        <source>画像を保存...</source>
        <translation>Save Image...</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>velmora::MatrixTextEdit</name>
    <message>
        <source>（このテキストは大きすぎるため表示していません: %1 バイト。
計算、M ボタン、保存には全体が使われます。消去ボタンで消去できます。）</source>
        <translation>(This text is too large to show: %1 bytes.
Calculations, the M buttons and saving use all of it; the Clear buttons clear it.)</translation>
    </message>
</context>
<context>
    <name>velmora::QtDesk</name>
    <message>
        <source>はい(&amp;Y)</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>いいえ(&amp;N)</source>
        <translation>&amp;No</translation>
    </message>
</context>
<context>
    <name>velmora::ReportWindow</name>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
</context>
</TS>
