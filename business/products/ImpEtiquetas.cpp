/*
 * Prints product labels by joining a stored layout with the rows of the requested products.
 * ImprimirEtiquetasProdutos first stores the items and the unit of measure in file-level state,
 * then reads the layout, whose type letter picks the path: a report template, drawing on the
 * printer canvas, or text pages. The counting and the millimetre conversion read that shared state
 * instead of taking parameters, so it has to be set before any of them runs, and it serves one
 * print at a time. The drawing and text paths walk the product rows twice, once to total the
 * labels and once to print them, so that they know when a further page is needed.
 */
#include "business/products/ImpEtiquetas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "business/products/EtiquetasDados.h"
#include "business/products/ProdutosDados.h"
#include "business/products/abarra.h"
#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/report/Printer.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// The running print's items and unit of measure.
TItemEtiquetaArray& itensImpressao() {
    // Stays filled after a print ends, until the next call to ImprimirEtiquetasProdutos overwrites
    // it.
    static TItemEtiquetaArray itens;
    return itens;
}
int medidasImpressao = 0;

// With the unit at 0 the value is taken as pixels and dpi plays no part. Otherwise 10 mm at 300
// dpi gives 3000 / 25.362 = 118.29, hence 118.
int paraPixel(double mm, int dpi) {
    if (medidasImpressao == 0) return static_cast<int>(mm);
    return static_cast<int>(std::nearbyint(mm * dpi / 25.362));
}

// Fields starting with M come from ETIQ_MAT and serve the text path; those starting with G come
// from ETIQ_GRF and serve the drawing path. NomeRelatorio matters for type "R" alone.
struct TLayout {
    std::string Tipo, NomeRelatorio;
    int MAltEtiq = 0, MLargEtiq = 0, MLargPag = 0, MME = 0, MEPL = 0, MTamFonte = 0, MEspLin = 6;
    int GMS = 0, GDV = 0, GLPP = 0, GME = 0, GDH = 0, GEPL = 0, GTamFonte = 10;
};

// One row of ETIQ_CAMPOS, whose sizes change meaning with the kind of row. For text, Tam is the
// available width; for a bar code, Tam is the module width and Largura the bar height; for a
// picture, Tam is the width, Largura the height and Campo the file name.
struct TCampoEtiqueta {
    std::string Campo, Antes, Apos;
    int Linha = 0, Coluna = 0, Tam = 0, Largura = 0, TipoBarra = 0;
    bool Barra = false;
};

// Null becomes 0, which the left joins of lerLayout depend on: a layout without a row in one of
// the joined tables yields nulls for its columns.
int inteiro(db::TIBSQL& q, const char* nome) {
    db::TField* f = q.FieldByName(nome);
    return f->IsNull() ? 0 : f->AsInteger();
}

// Returns false when no ETIQUETAS row has the code, and l then keeps its defaults.
bool lerLayout(int etiqueta, TLayout& l) {
    bool achou = false;
    ConsultarLinhas(
        "select ET.CODIGO, ET.DESCRICAO, ET.TIPO, EM.ALTETIQ MALTETIQ, EM.LARGETIQ MLARGETIQ, EM.LARGPAG MLARGPAG, "
        "EM.ME MME, EM.EPL MEPL, EM.TAMFONTE MTAMFONTE, EM.ESPLIN MESPLIN, EG.MS GMS, EG.DV GDV, EG.LPP GLPP, "
        "EG.ME GME, EG.DH GDH, EG.EPL GEPL, EG.TAMFONTE GTAMFONTE, ER.NOME_RELATORIO\n"
        "from ETIQUETAS ET\nleft join ETIQ_MAT EM on (EM.CODIGO = ET.CODIGO)\n"
        "left join ETIQ_GRF EG on (EG.CODIGO = ET.CODIGO)\nleft join ETIQ_RELATORIO ER on (ER.CODIGO = ET.CODIGO)\n"
        "where ET.CODIGO = :ETIQUETA",
        [&](db::TIBSQL& q) { q.ParamByName("ETIQUETA")->SetAsInteger(etiqueta); },
        [&](db::TIBSQL& q) {
            achou = true;
            l.Tipo = q.FieldByName("TIPO")->AsString();
            l.NomeRelatorio = rtl::Trim(q.FieldByName("NOME_RELATORIO")->AsString());
            l.MAltEtiq = inteiro(q, "MALTETIQ");
            l.MLargEtiq = inteiro(q, "MLARGETIQ");
            l.MLargPag = inteiro(q, "MLARGPAG");
            l.MME = inteiro(q, "MME");
            l.MEPL = inteiro(q, "MEPL");
            l.MTamFonte = inteiro(q, "MTAMFONTE");
            l.MEspLin = inteiro(q, "MESPLIN");
            l.GMS = inteiro(q, "GMS");
            l.GDV = inteiro(q, "GDV");
            l.GLPP = inteiro(q, "GLPP");
            l.GME = inteiro(q, "GME");
            l.GDH = inteiro(q, "GDH");
            l.GEPL = inteiro(q, "GEPL");
            // Null must not turn into 0 here, because the value goes straight to the canvas as a
            // font size.
            l.GTamFonte = q.FieldByName("GTAMFONTE")->IsNull() ? 10 : inteiro(q, "GTAMFONTE");
        });
    return achou;
}

// imagem is "S" for picture rows and "N" for text and bar code rows. The order by ITEM is also the
// drawing order, so it decides what lies on top where fields overlap.
std::vector<TCampoEtiqueta> lerCampos(int etiqueta, const char* imagem) {
    std::vector<TCampoEtiqueta> campos;
    ConsultarLinhas(
        "select * from ETIQ_CAMPOS where CODIGO = :ETIQUETA and ETIQ = 1 and IMG = :IMG order by ITEM",
        [&](db::TIBSQL& q) {
            q.ParamByName("ETIQUETA")->SetAsInteger(etiqueta);
            q.ParamByName("IMG")->SetAsString(imagem);
        },
        [&](db::TIBSQL& q) {
            TCampoEtiqueta c;
            c.Campo = rtl::Trim(q.FieldByName("CAMPO")->AsString());
            c.Antes = q.FieldByName("TXT_ANTES")->AsString();
            c.Apos = q.FieldByName("TXT_APOS")->AsString();
            c.Linha = inteiro(q, "LINHA");
            c.Coluna = inteiro(q, "COLUNA");
            c.Tam = inteiro(q, "TAM");
            c.Largura = inteiro(q, "CDB_LARG");
            c.TipoBarra = inteiro(q, "CDB_TIPO");
            c.Barra = rtl::Trim(q.FieldByName("CDB")->AsString()) == "S";
            campos.push_back(std::move(c));
        });
    return campos;
}

// Integer columns are left out on purpose of the test: valorCampo prints them through AsString,
// with no number format applied.
bool numerico(db::TFieldType t) {
    return t == db::TFieldType::ftFloat || t == db::TFieldType::ftBCD || t == db::TFieldType::ftCurrency;
}

// The product column's value as printed: numbers in the register's format
// (or the given one), anything else as text.
std::string valorCampo(db::TDataSet& produtos, const std::string& campo, const std::string& formatoNumeros) {
    // A column name that the product query lacks stops the print with an exception, whereas a null
    // value just prints as empty text.
    db::TField* f = produtos.FindField(campo);
    if (!f) throw rtl::Exception(rtl::Format("Campo '%s' não encontrado", {campo}));
    if (f->IsNull()) return {};
    if (numerico(f->DataType())) {
        const std::string formato = formatoNumeros.empty() ? f->DisplayFormat : formatoNumeros;
        if (!formato.empty()) return rtl::FormatFloat(formato, f->AsFloat());
    }
    return f->AsString();
}

// A picture of the labels' images folders; nothing is read from elsewhere.
std::string lerImagem(const std::string& campo) {
    // Any folder in the stored name is dropped, so "fotos/logo.bmp" is looked up as "logo.bmp".
    // Names that leave no usable file name are refused before a path is built.
    const std::string nome = rtl::ExtractFileName(campo);
    if (nome.empty() || nome == "." || nome == "..")
        throw rtl::Exception(rtl::Format("Imagem inválida: %s", {campo}));
    const std::string arquivo = ArquivoImagemEtiqueta(nome);
    if (!rtl::FileExists(arquivo)) throw rtl::Exception(rtl::Format("Arquivo '%s' não encontrado.", {arquivo}));
    return rtl::ReadFileBytes(arquivo);
}

// Must count exactly as the print loops do, through GetQuantidadeEtiquetas per row, or their
// remaining count would not reach zero on the last label. It moves the cursor over the whole
// dataset and leaves it on the first row.
int totalEtiquetas(db::TDataSet& produtos) {
    int total = 0;
    for (produtos.First(); !produtos.Eof(); produtos.Next())
        total += GetQuantidadeEtiquetas(produtos.FieldByName("CODIGO")->AsString());
    produtos.First();
    return total;
}

// linha and coluna are the 1-based cell where the first label goes, which lets a partly used sheet
// be continued. They advance across the columns first, then down the rows.
void imprimirGrafico(const TLayout& l, db::TDataSet& produtos, const std::vector<TCampoEtiqueta>& campos,
                     const std::vector<TCampoEtiqueta>& imagens, uint8_t linha, uint8_t coluna) {
    std::vector<std::string> figuras;
    // The pictures are loaded before BeginDoc, so a missing file raises its error before a print
    // job exists. figuras keeps the same order as imagens, as the drawing loop pairs them by
    // index.
    for (const auto& i : imagens) figuras.push_back(lerImagem(i.Campo));
    report::TPrinter& p = report::Printer();
    p.Title = "Etiquetas";
    p.BeginDoc();
    try {
        report::TPrinterCanvas& canvas = p.Canvas();
        // Set before any text is drawn, since the wrapping below measures with the canvas's
        // current font.
        canvas.Font.Size = l.GTamFonte;
        TABarraPrinter barra;
        int restantes = totalEtiquetas(produtos);
        for (produtos.First(); !produtos.Eof(); produtos.Next()) {
            const int n = GetQuantidadeEtiquetas(produtos.FieldByName("CODIGO")->AsString());
            for (int k = 0; k < n; ++k) {
                // Offset of the current cell from the sheet's origin. With GMS 10 and GDV 30, row
                // 2 gives 10 + 30 = 40, so a field at Linha 5 lands at 45. The sum is converted to
                // pixels in one go, which avoids adding up rounding errors.
                const int dy = l.GMS + l.GDV * (linha - 1);
                const int dx = l.GME + l.GDH * (coluna - 1);
                for (const auto& c : campos) {
                    if (!c.Barra) {
                        // A null value still prints the texts before and after it.
                        std::string texto = c.Antes + valorCampo(produtos, c.Campo, {}) + c.Apos;
                        texto = QuebrarTexto(texto, MmParaPixelX(c.Tam),
                                             [&canvas](std::string_view s) { return canvas.TextWidth(std::string(s)); });
                        canvas.TextOut(MmParaPixelX(c.Coluna + dx), MmParaPixelY(c.Linha + dy), texto);
                    } else {
                        // The bar code object is reused for all labels, so everything that varies
                        // is set again before Imprimir. Position goes through the unit conversion,
                        // while height and module width are passed as stored.
                        barra.Tipo = static_cast<uint8_t>(c.TipoBarra);
                        barra.CorEspaco = 0xFFFFFF;
                        barra.Top = MmParaPixelY(c.Linha + dy);
                        barra.Left = MmParaPixelX(c.Coluna + dx);
                        barra.AlturaBarra = c.Largura;
                        barra.LarguraModulo = c.Tam;
                        std::string codigo = rtl::UpperCase(valorCampo(produtos, c.Campo, {}));
                        // The thirteenth EAN-13 character is the check digit and is left out:
                        // "7891234567895" is passed on as "789123456789".
                        if (c.TipoBarra == tbEAN13) codigo = rtl::Copy(codigo, 1, 12);
                        barra.Codigo = codigo;
                        barra.Imprimir();
                    }
                }
                for (size_t i = 0; i < imagens.size(); ++i) {
                    const auto& m = imagens[i];
                    // Both corners are converted from layout units, the second being the first
                    // plus the width and height. Pictures are drawn after the fields and so cover
                    // them where they overlap.
                    canvas.StretchDraw(MmParaPixelX(m.Coluna + dx), MmParaPixelY(m.Linha + dy),
                                       MmParaPixelX(m.Coluna + dx + m.Tam), MmParaPixelY(m.Linha + dy + m.Largura),
                                       figuras[i]);
                }
                // Lowered before the cell advances, so that the test for a new page sees the
                // labels still to come. With 2 columns, 3 rows, a start at row 3 column 1 and 3
                // labels, two fill the last row, one remains, and NewPage is called; with 2 labels
                // none remains and no blank sheet follows.
                --restantes;
                if (coluna < l.GEPL) {
                    ++coluna;
                } else {
                    coluna = 1;
                    if (linha < l.GLPP) {
                        ++linha;
                    } else if (restantes > 0) {
                        p.NewPage();
                        linha = 1;
                    } else {
                        linha = 1;
                    }
                }
            }
        }
    } catch (...) {
        // Drops the started job, then lets the caller see the original error.
        p.Abort();
        throw;
    }
    p.EndDoc();
}

// One page of TPaginaTexto holds one row of labels, MAltEtiq lines high, which is why there is a
// starting column but no starting row.
void imprimirTexto(const TLayout& l, db::TDataSet& produtos, const std::vector<TCampoEtiqueta>& campos,
                   uint8_t coluna, bool visualizar) {
    // Values other than 1 and 2 fall back to 10 characters per inch, and a line spacing other than
    // 8 to 6, which also covers nulls read as 0.
    const int cpi = l.MTamFonte == 1 ? 12 : l.MTamFonte == 2 ? 17 : 10;
    TPaginaTexto pagina(l.MAltEtiq, l.MLargPag, cpi, l.MEspLin == 8 ? 8 : 6);
    int restantes = totalEtiquetas(produtos);
    for (produtos.First(); !produtos.Eof(); produtos.Next()) {
        const int n = GetQuantidadeEtiquetas(produtos.FieldByName("CODIGO")->AsString());
        for (int k = 0; k < n; ++k) {
            // Counted in character columns: with MME 2 and MLargEtiq 35, the third label starts
            // from 2 + 70 = 72, and its field at Coluna 1 goes to column 73.
            const int dx = l.MME + l.MLargEtiq * (coluna - 1);
            for (const auto& c : campos) {
                if (c.Barra) continue;   // no bars nor pictures on a text printer
                // The cut to Tam characters applies to prefix, value and suffix together, so a
                // long value can push the suffix out. The explicit format overrides the register's
                // and gives two to four decimals.
                const std::string texto =
                    rtl::Copy(c.Antes + valorCampo(produtos, c.Campo, ",0.00##") + c.Apos, 1, c.Tam);
                pagina.Escrever(std::max(1, c.Linha), std::max(1, c.Coluna + dx), texto);
            }
            --restantes;
            if (coluna < l.MEPL) {
                ++coluna;
            } else {
                coluna = 1;
                // No page is added after the last label, so the output does not end in an empty
                // one.
                if (restantes > 0) pagina.NovaPagina();
            }
        }
    }
    ImprimirPaginaTexto(pagina, "Etiquetas", visualizar);
}

}  // namespace

int GetQuantidadeEtiquetas(const std::string& CodProduto) {
    const std::string codigo = rtl::Trim(CodProduto);
    for (const auto& i : itensImpressao())
        if (rtl::SameText(rtl::Trim(i.Codigo), codigo)) return i.Quantidade;
    return 0;
}

int MmParaPixelX(double Mm) { return paraPixel(Mm, report::TPrinter::Dpi); }
int MmParaPixelY(double Mm) { return paraPixel(Mm, report::TPrinter::Dpi); }

void ImprimirEtiquetasProdutos(bool PorCompra, const TItemEtiquetaArray& Itens, int LinhaInicial,
                               int ColunaInicial, int Etiqueta, int Medidas, bool Visualizar,
                               const std::string& Observacoes, bool PermitirEdicao) {
    // Both have to be in place before any printing path starts, as the counts and pixel
    // conversions read them from here.
    medidasImpressao = Medidas;
    itensImpressao() = Itens;
    db::TIBDatabase* bd = GetBancoDados();
    TLayout layout;
    if (!lerLayout(Etiqueta, layout)) return;   // no such layout: nothing is printed

    // The products' rows as the product register reads them, the codes bound.
    auto* modulo = ui::New<TDMProdutos>(nullptr, bd, true, true);
    std::string sql;
    try {
        sql = modulo->GetSQLPrincipal();
    } catch (...) {
        // The cleanup guard further down does not exist yet, so the module is released by hand.
        ui::Free(modulo);
        throw;
    }
    AdicionarCondicao(sql, ccAnd, "PR.CODIGO in (select VALOR from SP_LISTA_TEXTOS(:LISTA_ETIQUETAS))");
    std::string lista;
    // One code per line in a single parameter: items "A1 " and "B2" give "A1\nB2\n".
    for (const auto& i : Itens) lista += rtl::Trim(i.Codigo) + "\n";
    db::TIBTransaction tr;
    tr.SetDefaultDatabase(bd);
    db::TIBQuery produtos;
    produtos.SetDatabase(bd);
    produtos.SetTransaction(&tr);
    produtos.SQL().SetText(sql);
    produtos.ParamByName("LISTA_ETIQUETAS")->SetAsString(lista);
    // Declared after the query and the transaction, so it is destroyed before them on every exit,
    // including exceptions. The query is closed first, then its transaction is rolled back, as the
    // print has nothing to commit.
    struct Fim {
        TDMProdutos* m;
        db::TIBQuery& q;
        db::TIBTransaction& t;
        ~Fim() {
            if (q.Active()) q.Close();
            db::RollbackQuietly(t);
            ui::Free(m);
        }
    } fim{modulo, produtos, tr};

    // An empty type becomes a character that matches no branch, and the function returns without
    // printing.
    const char tipo = layout.Tipo.empty() ? '\0' : layout.Tipo[0];
    if (tipo == 'R') {
        produtos.Open();
        TParametroArray p;
        AdicionarParametro(p, "Observacoes", rtl::Variant(Observacoes));
        AdicionarParametro(p, "Tipo", rtl::Variant(PorCompra ? 1 : 0));
        AdicionarParametro(p, "Linha", rtl::Variant(LinhaInicial));
        AdicionarParametro(p, "Coluna", rtl::Variant(ColunaInicial));
        TFuncaoArray funcoes;
        // The template asks for each product's count through this callback, and therefore uses the
        // same item list as the other two paths. A call without arguments looks up an empty code.
        AdicionarFuncao(funcoes, "GetQuantidadeEtiquetas",
                        [](const std::string&, const std::vector<rtl::Variant>& args) -> std::optional<rtl::Variant> {
                            return rtl::Variant(GetQuantidadeEtiquetas(args.empty() ? std::string()
                                                                                    : args[0].AsString()));
                        });
        TDBDataSetArray conjuntos;
        AdicionarDataSet(conjuntos, "Produtos", &produtos);
        DMRelatorio().ExecutarComDataSets(layout.NomeRelatorio, p, conjuntos, Visualizar, 1, PermitirEdicao, {},
                                          funcoes);
        return;
    }
    if (tipo != 'G' && tipo != 'M') return;

    produtos.Open();
    for (int i = 0; i < produtos.FieldCount(); ++i) {
        db::TField* f = produtos.Fields()[i];
        if (!numerico(f->DataType())) continue;
        // Copies the register's number formats to this query's fields, where valorCampo reads them
        // when no format is passed. Fields that the register's table lacks keep their own.
        if (db::TField* r = modulo->TabelaPrincipal.FindField(f->FieldName())) f->DisplayFormat = r->DisplayFormat;
    }
    if (produtos.IsEmpty()) throw rtl::Exception("Nenhum registro selecionado");
    const std::vector<TCampoEtiqueta> campos = lerCampos(Etiqueta, "N");
    if (campos.empty())
        throw rtl::Exception("Nenhum campo selecionado para imprimir.\rVerifique a configuração da etiqueta");
    // The print functions take uint8_t, where a plain cast would wrap 300 to 44. Clamping gives
    // 255 instead, and turns 0 or a negative start into 1.
    const auto byte = [](int v) { return static_cast<uint8_t>(std::clamp(v, 1, 255)); };
    if (tipo == 'G') {
        imprimirGrafico(layout, produtos, campos, lerCampos(Etiqueta, "S"), byte(LinhaInicial), byte(ColunaInicial));
    } else {
        imprimirTexto(layout, produtos, campos, byte(ColunaInicial), Visualizar);
    }
}

}  // namespace quarv
