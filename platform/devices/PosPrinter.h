#pragma once
// The receipt printer: a buffer of lines in the tag markup, decoded into the
// commands of the printer's model and sent through its port, opened for each
// job and closed after it.
//
// Markup (tags of other names stay in the text as they are):
//   <c> </c>  condensed   <n> </n>  bold   <e> </e>  expanded   </fn> normal font
//   <ce> </ce>  centred   <ae> </ae>  left   <ad> </ad>  right (alignment holds
//               until the next alignment tag or </zera>)
//   </zera>  resets font, alignment, code page and line spacing    </lf>  line feed
//   </linha_simples> </linha_dupla>  a rule across the current font's columns
//   </corte> (cut as CortaPapel says: partial)  </corte_parcial>  </corte_total>
//   </pular_linhas>  LinhasEntreCupons line feeds      </abre_gaveta>  drawer 1
//   </logo>  the logo stored in the printer   <bmp>file</bmp>  a monochrome bitmap
//   <mp> </mp>  page mode (Epson model only), regions by ConfigurarRegiaoModoPagina
//   <qrcode_tipo>n</qrcode_tipo> <qrcode_error>n</qrcode_error>
//   <qrcode_largura>n</qrcode_largura> <qrcode>content</qrcode>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/devices/Portas.h"

namespace dev {

enum TREZoPosPrinterModelo { ppTexto = 0, ppEscPosEpson = 1, ppEscBematech = 2, ppEscDaruma = 3 };
enum TREZoPosPaginaCodigo { pcNenhuma = 0, pc850 = 850, pc1252 = 1252 };

// Status bits of LerStatusImpressora.
enum TREZoPosTipoStatus : unsigned {
    stOK = 0,
    stErro = 1,
    stSemResposta = 2,   // the port cannot answer (device node, queue) or did not
    stPoucoPapel = 4,
    stSemPapel = 8,
    stGavetaAberta = 16,
    stOffLine = 32,
    stTampaAberta = 64,
    stErroLeitura = 128,   // the printer was asked and its answer could not be read
};
using TREZoPosPrinterStatus = unsigned;

struct TREZoConfigQRCode {
    int Tipo = 2;            // model 1 or 2
    int LarguraModulo = 4;   // dots per module, 1..16
    int ErrorLevel = 0;      // 0 L, 1 M, 2 Q, 3 H
};

struct TREZoConfigGaveta {
    int TempoON = 50;        // pulse, in units of 2 ms
    int TempoOFF = 200;
    bool SinalInvertido = false;   // the drawer's sensor reads "open" when closed
};

class EPosPrinterErro : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class TREZoPosPrinter {
public:
    TREZoPosPrinter();
    ~TREZoPosPrinter();

    TREZoPosPrinterModelo Modelo() const { return modelo_; }
    void SetModelo(TREZoPosPrinterModelo m);
    std::string Porta;
    TConfigSerial Serial;
    TREZoPosPaginaCodigo PaginaDeCodigo = pcNenhuma;
    int IntervaloEnvioBytes = 0;   // ms between bytes on the port
    int LinhasBuffer = 0;          // lines sent at a time (0: all)
    int EspacoEntreLinhas = 0;     // dots (0: the printer's own)
    int LinhasEntreCupons = 5;     // what </pular_linhas> feeds
    bool CortaPapel = true;
    int TimeoutConexaoMs = 5000;
    int TimeoutRespostaMs = 1000;
    TREZoConfigQRCode ConfigQRCode;
    TREZoConfigGaveta ConfigGaveta;
    std::vector<std::string> Buffer;

    // Columns of each font: normal as configured, condensed 4/3 of it,
    // expanded half of it.
    int ColunasFonteNormal = 48;
    int Colunas() const { return ColunasFonteNormal; }
    int ColunasFonteCondensada() const { return ColunasFonteNormal * 4 / 3; }
    int ColunasFonteExpandida() const { return ColunasFonteNormal / 2; }
    // The tags the model cannot print (those are dropped), e.g. "<mp>".
    std::string TagsNaoSuportadas() const;

    // Checks model and port name (the port itself opens for each job).
    void Ativar();
    void Desativar() { ativo_ = false; }
    bool Ativo() const { return ativo_; }

    // Prints the buffer followed by `texto` (each entry a line), `copias`
    // times, and empties the buffer whether it printed or not.
    void Imprimir(const std::string& texto = {}, bool pulaLinha = false, bool decodificarTags = true,
                  bool codificarPagina = true, int copias = 1);
    // Prints text lines: each copy followed by the blank lines between
    // receipts and, with `cortar`, a cut.
    void ImprimirRelatorio(const std::vector<std::string>& linhas, int copias = 1, bool cortar = true);
    // Pulses drawer 1 or 2.
    void AbrirGaveta(int numero = 1);
    TREZoPosPrinterStatus LerStatusImpressora();

    // The bytes of a markup text for the model (with the code page applied
    // when `codificarPagina`).
    std::string DecodificarTags(std::string_view texto, bool codificarPagina = true) const;
    // Height in dots of `linhas` lines and of the QR code (level M) of a text.
    int CalcularAlturaTexto(int linhas) const;
    int CalcularAlturaQRCodeAlfaNumM(const std::string& texto) const;
    // The markup of a page-mode region, in dots; direction 0..3.
    std::string ConfigurarRegiaoModoPagina(int esquerda, int topo, int largura, int altura, int direcao) const;
    // Whether the file is a monochrome (1 bit) BMP that <bmp> can print.
    static bool ArquivoBMPMonocromatico(const std::string& arquivo);

private:
    void Enviar(const std::string& bytes);
    std::string Preambulo(bool codificarPagina) const;
    TREZoPosPrinterModelo modelo_ = ppEscPosEpson;
    bool ativo_ = false;
};

// Text helpers of receipts (character counts, not bytes).
// Cuts `t` to `largura`, trims it and turns each "|" into the run of spaces
// that makes the parts fill the width (first flush left, last flush right).
std::string Justificar(std::string_view t, int largura);
// Breaks text into lines of at most `largura` characters after the last
// `quebra` within the width, keeping existing line breaks; joined by "\n".
std::string QuebrarLinhas(std::string_view t, int largura, char quebra = ' ');

}  // namespace dev
