// App-wide session values that scenes hand each other and that are never saved: screen offsets,
// language, button and list gates, launch times, the challenge day being played.
#pragma once

#include "engine/base/Ref.h"
#include "game/storage/ChallengeData.h"

#include <cstdint>
#include <string>

namespace melodrift {

// Holds one shared set of values that scenes read and write through plain accessors, with no
// checks and no notice to anyone when a value changes. A reader therefore sees whatever was set
// last and has to ask again to learn of a change. The object lives until the program ends, so
// values outlast the scenes that set them; a repeated init puts most of them back.
class GDataManager : public engine::Ref {
public:
    static GDataManager& getInstance();
    // Start values again, except the offsets and the challenge day.
    void init();

    // True until the first-run tutorial has been completed.
    bool getIsNovice() const;

    virtual float getOffset() const { return m_Offset; }
    virtual void setOffset(float value) { m_Offset = value; }
    virtual int getTopNotchHeight() const { return m_TopNotchHeight; }
    virtual void setTopNotchHeight(int value) { m_TopNotchHeight = value; }
    virtual float getTopOffset() const { return m_TopOffset; }
    virtual void setTopOffset(float value) { m_TopOffset = value; }
    virtual bool getCheckSign() const { return m_CheckSign; }
    virtual void setCheckSign(bool value) { m_CheckSign = value; }
    virtual bool getBtnClickEnable() const { return m_BtnClickEnable; }
    virtual void setBtnClickEnable(bool value) { m_BtnClickEnable = value; }
    virtual bool getIsScrollviewScroll() const { return m_IsScrollviewScroll; }
    virtual void setIsScrollviewScroll(bool value) { m_IsScrollviewScroll = value; }
    virtual bool getEnableCellAction() const { return m_EnableCellAction; }
    virtual void setEnableCellAction(bool value) { m_EnableCellAction = value; }
    virtual int64_t getAppEnterBackTime() const { return m_AppEnterBackTime; }
    virtual void setAppEnterBackTime(int64_t value) { m_AppEnterBackTime = value; }
    virtual int getAdLimitCount() const { return m_AdLimitCount; }
    virtual void setAdLimitCount(int value) { m_AdLimitCount = value; }
    virtual std::string getStringFile() const { return m_StringFile; }
    virtual void setStringFile(const std::string& value) { m_StringFile = value; }
    virtual int64_t getAppStartTime() const { return m_AppStartTime; }
    virtual void setAppStartTime(int64_t value) { m_AppStartTime = value; }
    virtual bool getShowRewardBtn() const { return m_ShowRewardBtn; }
    virtual void setShowRewardBtn(bool value) { m_ShowRewardBtn = value; }
    virtual int getCurLanguageType() const { return m_CurLanguageType; }
    virtual void setCurLanguageType(int value) { m_CurLanguageType = value; }
    // The flag and the challenge data are set separately: changing one leaves the other as it was.
    virtual bool getIsChallenge() const { return m_IsChallenge; }
    virtual void setIsChallenge(bool value) { m_IsChallenge = value; }
    // Hands out a copy, so editing the result changes nothing here until it is passed to
    // setCurChallengeData.
    virtual ChallengeData getCurChallengeData() const { return m_CurChallengeData; }
    virtual void setCurChallengeData(const ChallengeData& value) { m_CurChallengeData = value; }

private:
    GDataManager() = default;

    // Not touched by init. The challenge box pop-up is placed this much below the window's middle
    // and its coins start this much above it.
    float m_Offset = 0.f;
    int m_TopNotchHeight = 0;
    float m_TopOffset = 0.f;
    bool m_CheckSign = false;
    bool m_BtnClickEnable = true;
    bool m_IsScrollviewScroll = false;
    bool m_EnableCellAction = true;
    int64_t m_AppEnterBackTime = 0;
    int m_AdLimitCount = 5;
    // These start values are repeated in init, so a changed default has to be changed in both
    // places.
    std::string m_StringFile = "Strings_en.json";
    int64_t m_AppStartTime = 0;
    bool m_ShowRewardBtn = false;
    int m_CurLanguageType = 0;
    bool m_IsChallenge = false;
    // Survives a repeated init, whereas m_IsChallenge goes back to false.
    ChallengeData m_CurChallengeData;
};

} // namespace melodrift
