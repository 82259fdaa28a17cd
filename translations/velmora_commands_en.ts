<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<!-- The commands' one-line summaries (tooltips of the buttons and menu items), as the command
     registry gives them. Kept by hand: lupdate does not see them; the GUI tests check that every
     summary of the registry has its English here. -->
<context>
    <name>Command</name>
    <message>
        <source>終了: プログラムを終わる</source>
        <translation>Exit: ends the program</translation>
    </message>
    <message>
        <source>M: A のテキストを記憶する</source>
        <translation>M: stores the text of A in memory</translation>
    </message>
    <message>
        <source>RM: 記憶したテキストを A に書く</source>
        <translation>RM: writes the stored text into A</translation>
    </message>
    <message>
        <source>M: B のテキストを記憶する</source>
        <translation>M: stores the text of B in memory</translation>
    </message>
    <message>
        <source>RM: 記憶したテキストを B に書く</source>
        <translation>RM: writes the stored text into B</translation>
    </message>
    <message>
        <source>↓↑: A と B のテキストを入れ替える</source>
        <translation>↓↑: exchanges the texts of A and B</translation>
    </message>
    <message>
        <source>A 消去: A のテキストを消す</source>
        <translation>Clear A: clears the text of A</translation>
    </message>
    <message>
        <source>B 消去: B のテキストを消す</source>
        <translation>Clear B: clears the text of B</translation>
    </message>
    <message>
        <source>全消去: A, B, C のテキストと N を消す</source>
        <translation>Clear: clears the texts of A, B and C and the exponent N</translation>
    </message>
    <message>
        <source>行列の N 乗: N を入力する欄を出す (Enter で A の N 乗を B に書く)</source>
        <translation>N-th power: shows the box for N (Enter writes the N-th power of A into B)</translation>
    </message>
    <message>
        <source>線形計画法: A と B を読むだけ</source>
        <translation>Linear prog.: only reads A and B</translation>
    </message>
    <message>
        <source>Cを開く: 行列 C のウィンドウを開く</source>
        <translation>Open C: opens the window of matrix C</translation>
    </message>
    <message>
        <source>M: C のテキストを記憶する</source>
        <translation>M: stores the text of C in memory</translation>
    </message>
    <message>
        <source>RM: 記憶したテキストを C に書く</source>
        <translation>RM: writes the stored text into C</translation>
    </message>
    <message>
        <source>閉じる: C のウィンドウを閉じる (C のテキストは消える)</source>
        <translation>Close: closes the window of C (its text is cleared)</translation>
    </message>
    <message>
        <source>A=tB+(1-t)C: t を入力する欄を出す・隠す (Enter で tB+(1-t)C を A に書く)</source>
        <translation>A=tB+(1-t)C: shows or hides the box for t (Enter writes tB+(1-t)C into A)</translation>
    </message>
    <message>
        <source>A=tB+(1-t)C: t (-t) で B と C を混ぜて A に書く</source>
        <translation>A=tB+(1-t)C: writes the combination tB+(1-t)C of B and C, with t given by -t, into A</translation>
    </message>
    <message>
        <source>OK: バージョン情報を閉じる (Esc)</source>
        <translation>OK: closes the version information (Esc)</translation>
    </message>
    <message>
        <source>Cancel: 何も変えずに閉じる (Esc)</source>
        <translation>Cancel: closes without changing anything (Esc)</translation>
    </message>
    <message>
        <source>OK: 行列 A の記憶領域をこの大きさで作り直す (入っていた値は消える)</source>
        <translation>OK: makes the storage of matrix A anew at this size (the values it held are lost)</translation>
    </message>
    <message>
        <source>OK: 行列 B の記憶領域をこの大きさで作り直す (入っていた値は消える)</source>
        <translation>OK: makes the storage of matrix B anew at this size (the values it held are lost)</translation>
    </message>
    <message>
        <source>OK: 行列 C の記憶領域をこの大きさで作り直す (入っていた値は消える)</source>
        <translation>OK: makes the storage of matrix C anew at this size (the values it held are lost)</translation>
    </message>
    <message>
        <source>OK: 選んだファイルを A に読み込む</source>
        <translation>OK: loads the chosen file into A</translation>
    </message>
    <message>
        <source>Cancel: 読み込まずに閉じる (Esc)</source>
        <translation>Cancel: closes without loading (Esc)</translation>
    </message>
    <message>
        <source>OK: A のテキストを入力した名前のファイルに保存する</source>
        <translation>OK: saves the text of A to the file of the name typed</translation>
    </message>
    <message>
        <source>Cancel: 保存せずに閉じる (Esc)</source>
        <translation>Cancel: closes without saving (Esc)</translation>
    </message>
    <message>
        <source>フーリエ変換: A の複素数列の離散フーリエ変換 (1/N 倍) を B に書く</source>
        <translation>DFT: writes the discrete Fourier transform (times 1/N) of the complex sequence in A into B</translation>
    </message>
    <message>
        <source>フーリエ逆変換: A の複素数列の逆離散フーリエ変換を B に書く</source>
        <translation>Inverse DFT: writes the inverse discrete Fourier transform of the complex sequence in A into B</translation>
    </message>
    <message>
        <source>パワースペクトル: A のフーリエ変換の絶対値の 2 乗を B に書く</source>
        <translation>Power spectrum: writes the squared absolute values of the Fourier transform of A into B</translation>
    </message>
    <message>
        <source>A のグラフ: A の行または列の値を折れ線で描く</source>
        <translation>Graph of A: draws the values of a row or column of A as a line graph</translation>
    </message>
    <message>
        <source>ABの相関図: A と B の値の組を点で描き、回帰直線を引く (回帰直線の式は C に書く)</source>
        <translation>Scatter plot of A and B: plots the pairs of values of A and B and draws the regression lines (their equations go into C)</translation>
    </message>
    <message>
        <source>Aの複素平面図: 2 列の A の各行を複素平面上の点として描く</source>
        <translation>A in the complex plane: plots each row of a two-column A as a point of the complex plane</translation>
    </message>
    <message>
        <source>Close: グラフのウィンドウを閉じる</source>
        <translation>Close: closes the graph window</translation>
    </message>
    <message>
        <source>Gauss-Jordan法: A を簡約した行列を B に書く</source>
        <translation>Gauss-Jordan: writes the reduced row echelon form of A into B</translation>
    </message>
    <message>
        <source>逆行列の計算: A の逆行列を B に書く</source>
        <translation>Inverse: writes the inverse of A into B</translation>
    </message>
    <message>
        <source>AX=B の解: 解 X を C に書く</source>
        <translation>Solve AX=B: writes the solution X into C</translation>
    </message>
    <message>
        <source>A^-1BA: A の逆行列・B・A の積を C に書く</source>
        <translation>A^-1BA: writes the product of the inverse of A, B and A into C</translation>
    </message>
    <message>
        <source>行列式: A の行列式を B に書く</source>
        <translation>det A: writes the determinant of A into B</translation>
    </message>
    <message>
        <source>転置: A の転置を A に書く</source>
        <translation>A^T: writes the transpose of A into A</translation>
    </message>
    <message>
        <source>和 A+B: A+B を C に書く</source>
        <translation>A+B: writes A+B into C</translation>
    </message>
    <message>
        <source>差 A-B: A-B を C に書く</source>
        <translation>A-B: writes A-B into C</translation>
    </message>
    <message>
        <source>行列の積 AB: AB を C に書く</source>
        <translation>Product AB: writes AB into C</translation>
    </message>
    <message>
        <source>行列の N 乗: A の N 乗 (-n N) を B に書く</source>
        <translation>N-th power: writes the N-th power of A (N given by -n) into B</translation>
    </message>
    <message>
        <source>エルミート内積: 2 列の A と B の内積 (実部, 虚部) を C に書く</source>
        <translation>Hermitian: writes the inner product of the two-column A and B (real part, imaginary part) into C</translation>
    </message>
    <message>
        <source>グラミアン内積: A と B の列のグラム行列式を C に書く</source>
        <translation>Gramian: writes the Gram determinant of the columns of A and B into C</translation>
    </message>
    <message>
        <source>直交化: A の列を直交化して B に書く</source>
        <translation>Orthog: orthogonalizes the columns of A and writes them into B</translation>
    </message>
    <message>
        <source>正規直交化: A の列を正規直交化して B に書く</source>
        <translation>Orthonorm: orthonormalizes the columns of A and writes them into B</translation>
    </message>
    <message>
        <source>代数方程式: A の係数 (高次の項から) の方程式を C に、その根を B に書く</source>
        <translation>Polynomial: writes the equation with the coefficients in A (highest degree first) into C and its roots into B</translation>
    </message>
    <message>
        <source>固有値: A の固有方程式を C に、固有値を B に書く</source>
        <translation>Eigval.: writes the characteristic equation of A into C and the eigenvalues into B</translation>
    </message>
    <message>
        <source>固有ベクトル: B の実数の固有値ごとに A の固有ベクトルを C に書く</source>
        <translation>Eigenvectors: writes an eigenvector of A for each real eigenvalue in B into C</translation>
    </message>
    <message>
        <source>平均: A の各行の平均を B に書く</source>
        <translation>Mean: writes the mean of each row of A into B</translation>
    </message>
    <message>
        <source>分散: A の各行の分散 (n で割る) を B に書く</source>
        <translation>Var.: writes the variance (divided by n) of each row of A into B</translation>
    </message>
    <message>
        <source>標準偏差: A の各行の標準偏差を B に書く</source>
        <translation>Std. dev.: writes the standard deviation of each row of A into B</translation>
    </message>
    <message>
        <source>ゆらぎ: A の列のパワースペクトルからゆらぎの指数を B に書く</source>
        <translation>Fluct.: writes the fluctuation exponent of the time series in A, from its power spectrum, into B</translation>
    </message>
    <message>
        <source>ABの共分散: A の行と B の列の共分散を C に書く</source>
        <translation>Covariance: writes the covariances of the rows of A with the columns of B into C</translation>
    </message>
    <message>
        <source>ABの相関係数: A と B の相関係数を C に書く</source>
        <translation>Correlation: writes the correlation coefficient of A and B into C</translation>
    </message>
    <message>
        <source>回帰直線: B の A への回帰直線と A の B への回帰直線を C に書く</source>
        <translation>Regression: writes the regression line of B on A and that of A on B into C</translation>
    </message>
    <message>
        <source>ABの相互相関関数: A と B の循環相互相関関数を C に書く</source>
        <translation>Cross-correlation: writes the circular cross-correlation function of A and B into C</translation>
    </message>
</context>
</TS>
