<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<!-- The one-line summaries (tooltips) of the desktop's own controls, as the command registry gives
     them; the commands velmora-cli offers take theirs from commands/english_summaries.cpp. Kept by
     hand: lupdate does not see them; the GUI tests check that every summary has its English. -->
<context>
    <name>Command</name>
    <message>
        <source>M: A のテキストを記憶する</source>
        <translation>M: store the text of A</translation>
    </message>
    <message>
        <source>RM: 記憶したテキストを A に書く</source>
        <translation>RM: write the stored text to A</translation>
    </message>
    <message>
        <source>M: B のテキストを記憶する</source>
        <translation>M: store the text of B</translation>
    </message>
    <message>
        <source>RM: 記憶したテキストを B に書く</source>
        <translation>RM: write the stored text to B</translation>
    </message>
    <message>
        <source>A 消去: A のテキストを消す</source>
        <translation>Clear A: clear the text of A</translation>
    </message>
    <message>
        <source>B 消去: B のテキストを消す</source>
        <translation>Clear B: clear the text of B</translation>
    </message>
    <message>
        <source>全消去: A, B, C のテキストと N を消す</source>
        <translation>Clear: clear the texts of A, B and C and the exponent N</translation>
    </message>
    <message>
        <source>行列の N 乗: N を入力する欄を出す (Enter で A の N 乗を B に書く)</source>
        <translation>N-th power: show the box for N (Enter writes the N-th power of A to B)</translation>
    </message>
    <message>
        <source>Cを開く: 行列 C のウィンドウを開く</source>
        <translation>Open C: open the window of matrix C</translation>
    </message>
    <message>
        <source>M: C のテキストを記憶する</source>
        <translation>M: store the text of C</translation>
    </message>
    <message>
        <source>RM: 記憶したテキストを C に書く</source>
        <translation>RM: write the stored text to C</translation>
    </message>
    <message>
        <source>閉じる: C のウィンドウを閉じる (C のテキストは消える)</source>
        <translation>Close: close the window of C (its text is lost)</translation>
    </message>
    <message>
        <source>A=tB+(1-t)C: t を入力する欄を出す・隠す (Enter で tB+(1-t)C を A に書く)</source>
        <translation>A=tB+(1-t)C: show or hide the box for t (Enter writes tB+(1-t)C to A)</translation>
    </message>
    <message>
        <source>OK: バージョン情報を閉じる (Esc)</source>
        <translation>OK: close the version information (Esc)</translation>
    </message>
    <message>
        <source>Cancel: 何も変えずに閉じる (Esc)</source>
        <translation>Cancel: close without changing anything (Esc)</translation>
    </message>
    <message>
        <source>OK: 行列 A の記憶領域をこの大きさで作り直す (入っていた値は消える)</source>
        <translation>OK: make the store of matrix A anew at this size (the values it held are lost)</translation>
    </message>
    <message>
        <source>OK: 行列 B の記憶領域をこの大きさで作り直す (入っていた値は消える)</source>
        <translation>OK: make the store of matrix B anew at this size (the values it held are lost)</translation>
    </message>
    <message>
        <source>OK: 行列 C の記憶領域をこの大きさで作り直す (入っていた値は消える)</source>
        <translation>OK: make the store of matrix C anew at this size (the values it held are lost)</translation>
    </message>
    <message>
        <source>OK: 選んだファイルを A に読み込む</source>
        <translation>OK: load the chosen file into A</translation>
    </message>
    <message>
        <source>Cancel: 読み込まずに閉じる (Esc)</source>
        <translation>Cancel: close without loading (Esc)</translation>
    </message>
    <message>
        <source>OK: A のテキストを入力した名前のファイルに保存する</source>
        <translation>OK: save the text of A to a file of the name typed</translation>
    </message>
    <message>
        <source>Cancel: 保存せずに閉じる (Esc)</source>
        <translation>Cancel: close without saving (Esc)</translation>
    </message>
    <message>
        <source>Close: グラフのウィンドウを閉じる</source>
        <translation>Close: close the graph window</translation>
    </message>
</context>
</TS>
