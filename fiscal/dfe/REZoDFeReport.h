#pragma once
// TREZoDFeReport: the base of every fiscal-document printout (DANFE, DANFCE,
// DANFSe, DACTe, DAMDFe): the print settings they all share. The printout
// classes add their layouts and print entry points.
#include <string>

namespace quarv {

// The print settings every fiscal printout shares.
class TREZoDFeReport {
public:
    TREZoDFeReport() = default;
    virtual ~TREZoDFeReport() = default;

    std::string PathPDF;
    bool UsaSeparadorPathPDF = false;
    std::string NomeDocumento;
    std::string Impressora;
    int NumCopias = 1;
    bool MostraSetup = false;
    bool MostraPreview = true;
    bool MostraStatus = true;
    std::string Logo;
    std::string Sistema;
    std::string Usuario, Site, Email;
    double MargemSuperior = 8;
    double MargemInferior = 8;
    double MargemEsquerda = 6;
    double MargemDireita = 5.1;
    bool AlterarEscalaPadrao = false;
    int NovaEscala = 96;
    std::string ArquivoPDF;

    // The PDF folder (the program folder + "pdf" when not set), with the
    // printout's sub-folders when UsaSeparadorPathPDF is on.
    std::string GetPathPDF();
    virtual std::string AplicarSeparadorPathPDF(const std::string& pasta) { return pasta; }
};

}  // namespace quarv
