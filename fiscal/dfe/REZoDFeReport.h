#pragma once
// TREZoDFeReport: the settings every fiscal-document printout shares (printer,
// copies, preview, PDF folder and name, logo, footer texts, margins, scale)
// and the number formatting of the item columns (TCasasDecimais). The
// printouts add their layouts on top of it.
#include <string>
#include <string_view>

namespace quarv {

enum TDetFormato { tdetInteger, tdetMascara };

class TCasasDecimais {
public:
    TDetFormato Formato = tdetInteger;
    // Decimals of quantities (0-4), unit values (0-10) and rates (0-4);
    // a value outside the range is clamped into it.
    int qCom() const { return FqCom; }
    void SetqCom(int v);
    int vUnCom() const { return FvUnCom; }
    void SetvUnCom(int v);
    int Aliquota() const { return FAliquota; }
    void SetAliquota(int v);
    std::string MaskqCom = ",0.00";
    std::string MaskvUnCom = ",0.00";
    std::string MaskAliquota = ",0.00";

private:
    int FqCom = 2;
    int FvUnCom = 2;
    int FAliquota = 2;
};

class TExpandeLogoMarcaConfig {
public:
    int Altura = 0;
    int Esquerda = 0;
    int Topo = 0;
    int Largura = 0;
    bool Dimensionar = false;
    bool Esticar = true;
};

class TREZoDFeReport {
public:
    TREZoDFeReport();
    virtual ~TREZoDFeReport() = default;

    // The folder of generated PDF files (trailing separator); empty reads
    // as the program's folder + "pdf". A full file name sets the folder and
    // NomeDocumento.
    std::string PathPDF() const;
    void SetPathPDF(std::string_view v);
    bool UsaSeparadorPathPDF = false;
    // The PDF file name; ".pdf" is added when it has no extension, and a
    // folder in it goes to PathPDF.
    const std::string& NomeDocumento() const { return FNomeDocumento; }
    void SetNomeDocumento(std::string_view v);
    std::string Impressora;
    // Negative values are ignored.
    int NumCopias() const { return FNumCopias; }
    void SetNumCopias(int v) {
        if (v >= 0) FNumCopias = v;
    }
    bool MostraSetup = false;
    bool MostraPreview = true;
    bool MostraStatus = true;
    std::string Logo;
    std::string Sistema;
    std::string Usuario;
    std::string Site;
    std::string Email;
    double MargemSuperior = 8;
    double MargemInferior = 8;
    double MargemEsquerda = 6;
    double MargemDireita = 5.1;
    bool ExpandeLogoMarca = false;
    TExpandeLogoMarcaConfig ExpandeLogoMarcaConfig;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;
    bool FormularioContinuo = false;
    TCasasDecimais CasasDecimais;
    std::string ArquivoPDF;

    virtual std::string AplicarSeparadorPathPDF(std::string_view path) const { return std::string(path); }
    virtual std::string FormatarQuantidade(double dValor, bool dForcarDecimais = true) const;
    virtual std::string FormatarValorUnitario(double dValor) const;
    virtual std::string FormatarAliquota(double dValor) const;

private:
    std::string FPathPDF;
    std::string FNomeDocumento;
    int FNumCopias = 1;
};

}  // namespace quarv
